// Reply and request bodies from the network: AES-decrypt, then inflate.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "netlib/common/AES.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    Pallomir::Common::WireCodec::Decode(body);
  } catch (const std::invalid_argument&) {
  } catch (const std::runtime_error&) {
  }
  // The inner layer alone, so the fuzzer reaches inflate without forging AES.
  try {
    Pallomir::Common::Compressor::Inflate(body, 1 << 20);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
