#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "netlib/common/AES.h"
#include "netlib/common/Base64.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/MD5Extensions.h"
#include "netlib/common/ProtocolKeys.h"
#include "netlib/common/Utf8.h"
#include "netlib/common/WireCodec.h"

using namespace Pallomir::Common;

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}

std::string Decoded(std::string_view base64) {
  return std::string(AsText(Base64::Decode(base64)));
}

}  // namespace

TEST(Base64, Rfc4648VectorsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
    EXPECT_EQ(Decoded(encoded), plain);
  }
}

TEST(Base64, LongOutputHasNoLineBreaksAndBadTextFails) {
  std::string big(1000, '\xff');
  std::string encoded = Base64::Encode(big);
  EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Decoded(encoded), big);
  EXPECT_EQ(Decoded("Zm9v\r\nYmFy"), "foobar");
  for (const char* bad : {"Zm9", "Zm9v=", "Z===", "Zg==Zg==", "Zm-v", "Zg=a"}) {
    EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << bad;
  }
}

// The decoder takes whole quads four characters at a time and falls back to one
// at a time around white space and padding; both ways must read the same bytes.
TEST(Base64, WhiteSpaceAnywhereAndSpacesAsPlus) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7 + 3);
  const std::string encoded = Base64::Encode(bytes);
  for (size_t gap : {1u, 3u, 4u, 5u, 76u}) {
    std::string spaced;
    for (size_t i = 0; i < encoded.size(); ++i) {
      if (i % gap == 0) spaced += i % 2 ? "\r\n" : " \t";
      spaced += encoded[i];
    }
    EXPECT_EQ(Decoded(spaced + "\n"), bytes) << gap;
  }
  std::string plusAsSpace = encoded;
  for (char& c : plusAsSpace) {
    if (c == '+') c = ' ';
  }
  ASSERT_NE(plusAsSpace, encoded);
  EXPECT_EQ(AsText(Base64::Decode(plusAsSpace, Base64::Spaces::Plus)), bytes);
  EXPECT_EQ(Base64::DecodeText(plusAsSpace, Base64::Spaces::Plus), bytes);
  // Skipped as white space the same text comes out short and fails or differs.
  bool skippedSame = false;
  try {
    skippedSame = Base64::DecodeText(plusAsSpace) == bytes;
  } catch (const std::invalid_argument&) {
  }
  EXPECT_FALSE(skippedSame);
  EXPECT_THROW(Base64::Decode("Zm9vYmFy Zm9v=", Base64::Spaces::Plus), std::invalid_argument);
}

TEST(AES, Nist80038aCbcAes256) {
  const std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  std::string cipher = Decoded(AES::EncryptString(plain, key, iv));
  // Four whole blocks get a fifth block of padding; the first four are the vector.
  ASSERT_EQ(cipher.size(), 80u);
  EXPECT_EQ(Hex(cipher.substr(0, 64)), expected);
  EXPECT_EQ(AES::DecryptToBytes(Base64::Encode(cipher), key, iv), plain);
}

TEST(AES, LibraryKeyFormSizesAndRoundTrip) {
  const std::string& key = AES::TableCacheKey();
  const std::string& iv = AES::Protocol_Iv();
  ASSERT_EQ(key.size(), 32u);
  ASSERT_EQ(iv.size(), 16u);
  // n bytes give 16 * (n / 16 + 1) cipher bytes.
  const std::pair<std::string, size_t> cases[] = {
      {"a", 24},
      {std::string(15, 'x'), 24},
      {std::string(16, 'x'), 44},
      {std::string(33, 'x'), 64},
      {"가나다라마바", 44},  // 18 UTF-8 bytes
  };
  for (const auto& [plain, length] : cases) {
    std::string cipher = AES::EncryptString(plain, key, iv);
    EXPECT_EQ(cipher.size(), length) << plain;
    EXPECT_EQ(AES::DecryptString(cipher, key, iv), plain);
    EXPECT_EQ(AES::Encrypt(plain), cipher);
  }
}

TEST(AES, SpacesReadAsPlus) {
  // Find a text whose cipher text carries a "+" and send it through form decoding.
  for (int i = 0; i < 200; ++i) {
    std::string plain = "text " + std::to_string(i);
    std::string cipher = AES::Encrypt(plain);
    if (cipher.find('+') == std::string::npos) continue;
    std::string spaced = cipher;
    for (char& c : spaced) {
      if (c == '+') c = ' ';
    }
    EXPECT_EQ(AES::Decrypt(spaced), plain);
    return;
  }
  FAIL() << "no cipher text with '+' found";
}

TEST(AES, ArgumentChecksInOrder) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { AES::EncryptString("", "", ""); }), "plainText is missing");
  EXPECT_EQ(message([&] { AES::EncryptString("x", "", ""); }), "Key is missing");
  EXPECT_EQ(message([&] { AES::EncryptString("x", key, ""); }), "IV is missing");
  EXPECT_EQ(message([&] { AES::DecryptString("", key, iv); }), "cipherText is missing");
  EXPECT_EQ(message([&] { AES::DecryptString("x", "", iv); }), "Key is missing");
  EXPECT_EQ(message([&] { AES::EncryptString("x", std::string(31, 'k'), iv); }),
            "Key must be 16, 24 or 32 bytes");
}

TEST(AES, DamagedCipherTextFailsClearly) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  std::string good = AES::EncryptString("some longer plain text here", key, iv);
  std::string wrongKey(32, 'q');
  const std::pair<std::string, std::string> cases[] = {
      {"not base64 !!", "Cipher text is not valid Base64"},
      {"Zm9vYmFy", "Cipher text length is not a whole number of blocks"},
  };
  for (const auto& [text, error] : cases) {
    try {
      AES::DecryptString(text, key, iv);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
  // A wrong key almost always leaves bad padding; with good padding it yields
  // garbage, never a crash, and the text is still well-formed UTF-8.
  try {
    std::string garbage = AES::DecryptString(good, wrongKey, iv);
    EXPECT_EQ(Utf8::Sanitize(garbage), garbage);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Padding is invalid");
  }
}

TEST(ProtocolKeys, EnvironmentOverridesAndLengthsAreChecked) {
  auto pair = ProtocolKeys::FromEnvironment();
  EXPECT_EQ(pair.key, AES::TableCacheKey());

  const std::string key(32, 'a');
  const std::string iv(16, 'b');
  setenv(ProtocolKeys::kKeyVariable, key.c_str(), 1);
  setenv(ProtocolKeys::kIvVariable, iv.c_str(), 1);
  pair = ProtocolKeys::FromEnvironment();
  EXPECT_EQ(pair.key, key);
  EXPECT_EQ(pair.iv, iv);

  // The error names the setting and never shows the value.
  const std::string secret = "0123456789abcdef0123456789abcde";  // 31 characters
  setenv(ProtocolKeys::kKeyVariable, secret.c_str(), 1);
  try {
    ProtocolKeys::FromEnvironment();
    ADD_FAILURE() << "short key accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ORVESSA_AES_KEY must be 32 characters");
  }
  setenv(ProtocolKeys::kKeyVariable, key.c_str(), 1);
  setenv(ProtocolKeys::kIvVariable, "short", 1);
  EXPECT_THROW(ProtocolKeys::FromEnvironment(), std::runtime_error);
  unsetenv(ProtocolKeys::kKeyVariable);
  unsetenv(ProtocolKeys::kIvVariable);

  // Once the pair is in use it no longer changes.
  (void)AES::TableCacheKey();
  EXPECT_THROW(ProtocolKeys::Configure(key, iv), std::runtime_error);
}

TEST(Compressor, ZlibOutputsOfEmptyAndHello) {
  EXPECT_EQ(Hex(AsText(Compressor::Deflate(""))), "789c030000000001");
  EXPECT_EQ(Hex(AsText(Compressor::Deflate("hello"))), "789ccb48cdc9c90700062c0215");
  EXPECT_EQ(Compressor::Compress(""), "eJwDAAAAAAE=");
  EXPECT_EQ(Compressor::DeCompress("eJwDAAAAAAE="), "");
  EXPECT_EQ(Compressor::DeCompress(Compressor::Compress("hello")), "hello");
}

TEST(Compressor, Adler32Trailer) {
  EXPECT_EQ(adler32(1, reinterpret_cast<const Bytef*>("Wikipedia"), 9), 0x11E60398u);
  std::string text = "Wikipedia";
  Bytes stream = Compressor::Deflate(text);
  std::string trailer = Hex(AsText(stream).substr(stream.size() - 4));
  EXPECT_EQ(trailer, "11e60398");
}

TEST(Compressor, ReadsStreamsOfOtherEncoders) {
  // A stored (uncompressed) block, as a different deflate encoder may write it.
  std::string stored = Unhex("7801010500faff68656c6c6f062c0215");
  EXPECT_EQ(Compressor::DeCompress(Base64::Encode(stored)), "hello");
  std::string text(100000, 'z');
  text += "tail 한글";
  EXPECT_EQ(Compressor::DeCompress(Compressor::Compress(text)), text);
}

TEST(Compressor, CorruptOrTruncatedStreamsFail) {
  std::string hello = Unhex("789ccb48cdc9c90700062c0215");
  std::string badAdler = hello;
  badAdler.back() ^= 1;
  std::string badHeader = hello;
  badHeader[1] = 0x00;
  const std::pair<std::string, std::string> cases[] = {
      {Base64::Encode(hello.substr(0, 8)), "Compressed data is truncated"},
      {Base64::Encode(std::string_view("")), "Compressed data is truncated"},
      {Base64::Encode(badAdler), "Compressed data is damaged"},
      {Base64::Encode(badHeader), "Compressed data is damaged"},
      {"@@@", "Compressed text is not valid Base64"},
  };
  for (const auto& [input, error] : cases) {
    try {
      Compressor::DeCompress(input);
      ADD_FAILURE() << input;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), error) << input;
    }
  }
}

TEST(Compressor, InflatingPastTheCapFails) {
  std::string bomb = Compressor::Compress(std::string(Compressor::kMaxInflatedBytes + 1, '\0'));
  EXPECT_LT(bomb.size(), 200000u);
  EXPECT_THROW(Compressor::DeCompress(bomb), std::runtime_error);
  // Exactly at a cap is still fine.
  std::string atCap = Compressor::Compress(std::string(4096, 'a'));
  EXPECT_EQ(Compressor::DeCompress(atCap, 4096).size(), 4096u);
  EXPECT_THROW(Compressor::DeCompress(atCap, 4095), std::runtime_error);
}

// One stream per thread serves every call: its output must not depend on what it
// compressed or failed to inflate before.
TEST(Compressor, ReusedStreamsMatchAFreshOne) {
  auto fresh = [](const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
  };
  std::string big;
  while (big.size() < 300000) big += "{\"k\":" + std::to_string(big.size() * 31 % 977) + "},";
  const std::string texts[] = {big, "", "hello", std::string(70000, 'x'), big.substr(0, 999)};
  for (int round = 0; round < 2; ++round) {
    for (const auto& text : texts) {
      EXPECT_EQ(AsText(Compressor::Deflate(text)), fresh(text)) << text.size();
      EXPECT_EQ(Compressor::Inflate(fresh(text)), text) << text.size();
    }
    // A stream left in the middle of a damaged or oversized input starts clean.
    std::string damaged = fresh(big);
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_THROW(Compressor::Inflate(damaged), std::runtime_error);
    EXPECT_THROW(Compressor::Inflate(fresh(big), 1000), std::runtime_error);
  }
  // Output a thousand times the input grows the buffer up to the cap and no further.
  const std::string zeros(1 << 20, '\0');
  EXPECT_EQ(Compressor::Inflate(fresh(zeros), zeros.size()), zeros);
  EXPECT_THROW(Compressor::Inflate(fresh(zeros), zeros.size() - 1), std::runtime_error);
}

TEST(MD5Extensions, Rfc1321Suite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto [input, digest] : cases) EXPECT_EQ(MD5Extensions::GetHash(input), digest);
  EXPECT_EQ(MD5Extensions::GetHash({}), MD5Extensions::GetHash(""));
  EXPECT_TRUE(MD5Extensions::VerifyHash("abc", "abc"));
  EXPECT_FALSE(MD5Extensions::VerifyHash("abc", "abd"));
}

TEST(Utf8, IllFormedSequencesBecomeReplacement) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xED\x95\x9C", "\xED\x95\x9C"},  // a valid 3-byte character
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // a byte that never starts one
      {"\xE2\x82", "\xEF\xBF\xBD"},                              // truncated: one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(Utf8::Sanitize(input), output);
    // Past the plain-ASCII stretch, at every alignment of the eight-byte scan.
    for (size_t lead = 1; lead <= 17; ++lead) {
      std::string ascii(lead, 'a');
      EXPECT_EQ(Utf8::Sanitize(ascii + input + ascii), ascii + output + ascii) << lead;
      EXPECT_EQ(Utf8::Sanitize(std::string(ascii + input)), ascii + output) << lead;
    }
  }
  EXPECT_EQ(Utf8::ValidPrefix("abcdefghij\xFFk"), 10u);
  EXPECT_EQ(Utf8::ValidPrefix("abcdefgh\xED\x95\x9C"), 11u);
}

TEST(WireCodec, RoundTripsAndToleratesNulPadding) {
  const std::string json = R"({"_E":0,"NickName":"김"})";
  std::string body = WireCodec::Encode(json);
  EXPECT_EQ(
      body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);
  // The layers, outermost first.
  EXPECT_EQ(Compressor::DeCompress(AES::Decrypt(body)), json);
  EXPECT_EQ(WireCodec::Decode(body), json);
  EXPECT_EQ(WireCodec::Decode(std::string(3, '\0') + body + std::string(5, '\0')), json);
  EXPECT_THROW(WireCodec::Decode(std::string(4, '\0')), std::invalid_argument);
  // A body that is valid AES but not a zlib stream inside.
  EXPECT_THROW(WireCodec::Decode(AES::Encrypt("not compressed")), std::runtime_error);
  // An oversized body inside a valid envelope.
  std::string bomb =
      AES::Encrypt(Compressor::Compress(std::string(Compressor::kMaxInflatedBytes + 1, ' ')));
  EXPECT_THROW(WireCodec::Decode(bomb), std::runtime_error);
}
