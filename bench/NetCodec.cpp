// The wire codec chain against the raw library calls it is made of. Bytes
// processed are the JSON (plain-text) bytes, so MB/s compare like for like.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "netlib/common/AES.h"
#include "netlib/common/Base64.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"

using namespace Pallomir::Common;

namespace {

struct Change {
  int32_t Id = 0;
  int64_t Before = 0;
  int64_t Update = 0;
  std::string Desc;
  engine::DateTime MakeTime;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Before", Before);
    v("Update", Update);
    v("Desc", Desc);
    v("MakeTime", MakeTime);
  }
};

struct Journal {
  std::string U = "device-unique-id-0001";
  int64_t I = 4242;
  std::vector<Change> SL;
  template <class V>
  void Fields(V& v) {
    v("U", U);
    v("I", I);
    v("SL", SL);
  }
};

Journal MakeJournal(int entries) {
  Journal j;
  for (int i = 0; i < entries; ++i) {
    j.SL.push_back(Change{i, i * 100, (i % 7) - 3, "asset change " + std::to_string(i),
                          engine::DateTime(2026, 1, 1, 0, 0, i % 60)});
  }
  return j;
}

std::string JsonOfSize(int entries) {
  return CustomJson::SerializeObject(MakeJournal(entries));
}

const int kSizes[] = {8, 128, 2048};  // about 0.8 KB, 12 KB, 200 KB of JSON

void Args(benchmark::internal::Benchmark* b) {
  for (int s : kSizes) b->Arg(s);
}

void BM_WireEncode(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(WireCodec::Encode(json));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_WireEncode)->Apply(Args);

void BM_WireDecode(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string body = WireCodec::Encode(json);
  for (auto _ : state) benchmark::DoNotOptimize(WireCodec::Decode(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_WireDecode)->Apply(Args);

// Records to body and back, the whole way a request and a reply travel.
void BM_RecordEncode(benchmark::State& state) {
  Journal j = MakeJournal(static_cast<int>(state.range(0)));
  size_t bytes = CustomJson::SerializeObject(j).size();
  for (auto _ : state) benchmark::DoNotOptimize(WireCodec::Encode(CustomJson::SerializeObject(j)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RecordEncode)->Apply(Args);

void BM_RecordDecode(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string body = WireCodec::Encode(json);
  for (auto _ : state) {
    Journal j;
    CustomJson::PopulateObject(WireCodec::Decode(body), j);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_RecordDecode)->Apply(Args);

// The raw calls.
void BM_RawDeflate(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::vector<Bytef> out(compressBound(json.size()));
  for (auto _ : state) {
    uLongf size = out.size();
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(json.data()), json.size(),
              Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_RawDeflate)->Apply(Args);

void BM_RawInflate(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  Bytes packed = Compressor::Deflate(json);
  std::vector<Bytef> out(json.size());
  for (auto _ : state) {
    uLongf size = out.size();
    uncompress(out.data(), &size, packed.data(), packed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_RawInflate)->Apply(Args);

void RawCipher(benchmark::State& state, bool encrypt) {
  // The chain ciphers the Base64 of the deflated JSON; cipher that many bytes.
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string input = Compressor::Compress(json);
  if (!encrypt) input = std::string(AsText(Base64::Decode(AES::Encrypt(input))));
  const std::string& key = AES::TableCacheKey();
  const std::string& iv = AES::Protocol_Iv();
  std::vector<unsigned char> out(input.size() + 32);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    int last = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key.data());
    auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    auto* in = reinterpret_cast<const unsigned char*>(input.data());
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0);
    EVP_CipherUpdate(ctx, out.data(), &n, in, static_cast<int>(input.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &last);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

void BM_RawAesEncrypt(benchmark::State& state) {
  RawCipher(state, true);
}
BENCHMARK(BM_RawAesEncrypt)->Apply(Args);

void BM_RawAesDecrypt(benchmark::State& state) {
  RawCipher(state, false);
}
BENCHMARK(BM_RawAesDecrypt)->Apply(Args);

void BM_Base64Both(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string packed = Compressor::Compress(json);
  for (auto _ : state) benchmark::DoNotOptimize(Base64::Decode(Base64::Encode(packed)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_Base64Both)->Apply(Args);

}  // namespace

BENCHMARK_MAIN();
