// The wire codec chain against the raw library calls it is made of. Bytes
// processed are the JSON (plain-text) bytes, so MB/s compare like for like. The
// *VsRaw cases time our chain and the raw chain (zlib, OpenSSL EVP AES and OpenSSL
// Base64) on the same payload in the same iteration and print both with their
// ratio; their reported time is ours.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "netlib/common/AES.h"
#include "netlib/common/Base64.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"

using namespace Pallomir::Common;

namespace {

// Builds a journal of numbered changes, serialises it to JSON and times the trip to a wire body
// and back, both whole and one layer at a time. Encoding deflates the JSON, writes it as Base64,
// encrypts that text with AES-256-CBC and writes the result as Base64 again; decoding undoes these
// steps in reverse. Fields hands a record's members and their names to a visitor. RawChain repeats
// the chain with direct library calls, and SideBySide times it against WireCodec once both are
// seen to give the same result.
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

// The result depends on the entry count alone, so repeated calls with one size give the same
// payload and runs can be compared.
Journal MakeJournal(int entries) {
  Journal j;
  for (int i = 0; i < entries; ++i) {
    // Entry 65 gets Before 6500, Update 65 % 7 - 3 = -1 and second 5. The modulo 60 keeps the
    // seconds valid however many entries there are.
    j.SL.push_back(Change{i, i * 100, (i % 7) - 3, "asset change " + std::to_string(i),
                          engine::DateTime(2026, 1, 1, 0, 0, i % 60)});
  }
  return j;
}

std::string JsonOfSize(int entries) {
  return CustomJson::SerializeObject(MakeJournal(entries));
}

const int kSizes[] = {7, 128, 2048};  // about 0.7 KB, 12 KB, 200 KB of JSON

// Passed to Apply, so a case runs once for each size; state.range(0) is then a number of journal
// entries, not of bytes.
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
  // Serialised once here only to learn the JSON size; the loop serialises again because that step
  // is part of what it times.
  size_t bytes = CustomJson::SerializeObject(j).size();
  for (auto _ : state) benchmark::DoNotOptimize(WireCodec::Encode(CustomJson::SerializeObject(j)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RecordEncode)->Apply(Args);

void BM_RecordDecode(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string body = WireCodec::Encode(json);
  for (auto _ : state) {
    // A fresh record each time means decoding starts from an empty SL; building and destroying it
    // counts towards the time.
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
  // compressBound is zlib's worst case, so compress2 cannot run out of room, and allocating once
  // keeps the allocation out of the timing.
  std::vector<Bytef> out(compressBound(json.size()));
  for (auto _ : state) {
    // compress2 reads the capacity from size and overwrites it with the compressed length, so it
    // must be set again on each pass.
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
    // Also read as capacity and written as length; the buffer is exactly as long as the original
    // JSON.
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
  // AES::Encrypt returns Base64 text, so it is decoded to the raw cipher bytes that EVP expects
  // when decrypting.
  if (!encrypt) input = std::string(AsText(Base64::Decode(AES::Encrypt(input))));
  const std::string& key = AES::TableCacheKey();
  const std::string& iv = AES::Protocol_Iv();
  // Padding adds at most one 16-byte block when encrypting, so 32 spare bytes leave room in both
  // directions.
  std::vector<unsigned char> out(input.size() + 32);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    int last = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key.data());
    auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    auto* in = reinterpret_cast<const unsigned char*>(input.data());
    // CBC carries state from block to block, so each pass starts again from the key and IV. The
    // key setup is therefore part of the measured time.
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0);
    EVP_CipherUpdate(ctx, out.data(), &n, in, static_cast<int>(input.size()));
    // The final block goes right after the n bytes already written. Encrypting 20 bytes gives 16
    // from the update and 16 here, 32 in all.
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

// The raw chain, each layer one library call into a buffer of the size it needs.
using Buffer = std::unique_ptr<unsigned char[]>;

// The pointer borrows the view's bytes and carries no length, so the text must outlive it and its
// size must be passed separately.
const unsigned char* U(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// OpenSSL's block decoder counts the padding as bytes; the caller drops them.
size_t RawBase64Decode(std::string_view text, Buffer& out) {
  // Plain new[] leaves the bytes uninitialised, which spares the raw chain the cost of zeroing a
  // buffer it is about to fill.
  out.reset(new unsigned char[text.size() / 4 * 3 + 3]);
  int n = EVP_DecodeBlock(out.get(), U(text), static_cast<int>(text.size()));
  if (n < 0) throw std::runtime_error("raw Base64 decode failed");
  // For "TQ==" the decoder reports 3 bytes and pad is 2, leaving the 1 real byte. Empty text has
  // no last character to look at, hence the size checks.
  size_t pad =
      text.empty() ? 0 : (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
  return static_cast<size_t>(n) - pad;
}

std::string RawBase64Encode(const unsigned char* bytes, size_t size) {
  // Every started group of 3 bytes becomes 4 characters, and the extra one is for the NUL that
  // EVP_EncodeBlock appends. 4 bytes need 9 characters here; the call returns 8 and the resize
  // drops the NUL.
  std::string out((size + 2) / 3 * 4 + 1, '\0');
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Owns one cipher context, freed by the destructor and reused by both directions, each of which
// initialises it anew. The key and IV are borrowed from the strings AES hands out, which must
// outlive the chain.
struct RawChain {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const unsigned char* key = U(AES::TableCacheKey());
  const unsigned char* iv = U(AES::Protocol_Iv());
  ~RawChain() { EVP_CIPHER_CTX_free(ctx); }

  std::string Decode(std::string_view body, size_t jsonSize) {
    Buffer cipher;
    size_t n = RawBase64Decode(body, cipher);
    // Removing the padding makes the plain text shorter than the cipher text, so n bytes are
    // enough.
    Buffer plain(new unsigned char[n]);
    int written = 0;
    int last = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_DecryptUpdate(ctx, plain.get(), &written, cipher.get(), static_cast<int>(n));
    EVP_DecryptFinal_ex(ctx, plain.get() + written, &last);
    Buffer packed;
    size_t m = RawBase64Decode(
        {reinterpret_cast<const char*>(plain.get()), static_cast<size_t>(written + last)}, packed);
    // The zlib stream does not record the unpacked length, so the caller supplies it. Too small a
    // size makes uncompress fail and throw; too large a one would leave zero bytes at the end of
    // the string.
    std::string json(jsonSize, '\0');
    uLongf size = json.size();
    if (uncompress(reinterpret_cast<Bytef*>(json.data()), &size, packed.get(), m) != Z_OK) {
      throw std::runtime_error("raw inflate failed");
    }
    return json;
  }

  std::string Encode(std::string_view json) {
    // Starts as the worst-case capacity and becomes the real compressed length after compress2;
    // the Base64 step relies on that second value.
    uLongf size = compressBound(json.size());
    Buffer packed(new unsigned char[size]);
    compress2(packed.get(), &size, U(json), json.size(), Z_DEFAULT_COMPRESSION);
    std::string text = RawBase64Encode(packed.get(), size);
    // CBC padding adds 1 to 16 bytes: 48 characters of text become 64 bytes of cipher.
    Buffer cipher(new unsigned char[text.size() + 16]);
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, cipher.get(), &written, U(text), static_cast<int>(text.size()));
    EVP_EncryptFinal_ex(ctx, cipher.get() + written, &last);
    return RawBase64Encode(cipher.get(), static_cast<size_t>(written + last));
  }
};

template <class Ours, class Raw>
void SideBySide(benchmark::State& state, size_t jsonBytes, Ours ours, Raw raw) {
  using Clock = std::chrono::steady_clock;
  double oursNs = 0;
  double rawNs = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    // Alternating the order keeps a warm cache from favouring one side.
    double a = 0;
    double b = 0;
    // Each pass runs both chains once. With oursFirst true, k = 0 runs ours and k = 1 raw; with it
    // false, k = 0 runs raw and k = 1 ours. The same test files the time under a or b.
    for (int k = 0; k < 2; ++k) {
      auto t0 = Clock::now();
      if (oursFirst == (k == 0))
        benchmark::DoNotOptimize(ours());
      else
        benchmark::DoNotOptimize(raw());
      double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      (oursFirst == (k == 0) ? a : b) = ns;
    }
    oursFirst = !oursFirst;
    oursNs += a;
    rawNs += b;
    // Reports only our time, in seconds, so cases built on this must be registered with
    // UseManualTime.
    state.SetIterationTime(a * 1e-9);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["json_bytes"] = static_cast<double>(jsonBytes);
  state.counters["ours_us"] = oursNs / n / 1000;
  state.counters["raw_us"] = rawNs / n / 1000;
  // A ratio of totals, so the iteration count cancels out: 300 µs against 240 µs gives 1.25, and
  // below 1 our chain is the faster.
  state.counters["ours_per_raw"] = oursNs / rawNs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * jsonBytes));
}

void BM_DecodeVsRaw(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  std::string body = WireCodec::Encode(json);
  RawChain raw;
  // Both chains must restore the exact JSON before anything is timed, otherwise the ratio would
  // compare different work.
  if (raw.Decode(body, json.size()) != json || WireCodec::Decode(body) != json) {
    state.SkipWithError("the chains disagree");
    return;
  }
  SideBySide(
      state, json.size(), [&] { return WireCodec::Decode(body); },
      [&] { return raw.Decode(body, json.size()); });
}
BENCHMARK(BM_DecodeVsRaw)->Apply(Args)->UseManualTime();

void BM_EncodeVsRaw(benchmark::State& state) {
  std::string json = JsonOfSize(static_cast<int>(state.range(0)));
  RawChain raw;
  // The bodies must match byte for byte, so RawChain has to keep the same compression level, key,
  // IV and layer order as WireCodec; a change to one side alone ends the case here.
  if (raw.Encode(json) != WireCodec::Encode(json)) {
    state.SkipWithError("the chains disagree");
    return;
  }
  SideBySide(
      state, json.size(), [&] { return WireCodec::Encode(json); },
      [&] { return raw.Encode(json); });
}
BENCHMARK(BM_EncodeVsRaw)->Apply(Args)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
