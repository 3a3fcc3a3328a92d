#include "netlib/common/WireCodec.h"

#include "netlib/common/AES.h"

namespace Pallomir::Common {

std::string WireCodec::Encode(std::string_view json) {
  return AES::Encrypt(Compressor::Compress(json));
}

std::string WireCodec::Decode(std::string_view body, size_t maxInflatedBytes) {
  size_t begin = body.find_first_not_of('\0');
  if (begin == std::string_view::npos)
    body = {};
  else
    body = body.substr(begin, body.find_last_not_of('\0') - begin + 1);
  // The layer inside the cipher is Base64, which refuses any byte that is not
  // ASCII, so the plain bytes need no UTF-8 mend of their own.
  std::string packed = AES::DecryptToBytes(body, AES::TableCacheKey(), AES::Protocol_Iv());
  return Compressor::DeCompress(packed, maxInflatedBytes);
}

}  // namespace Pallomir::Common
