#include "netlib/common/WireCodec.h"

#include "netlib/common/AES.h"
#include "netlib/common/Compressor.h"

namespace Pallomir::Common {

std::string WireCodec::Encode(std::string_view json) {
  return AES::Encrypt(Compressor::Compress(json));
}

std::string WireCodec::Decode(std::string_view body) {
  size_t begin = body.find_first_not_of('\0');
  if (begin == std::string_view::npos)
    body = {};
  else
    body = body.substr(begin, body.find_last_not_of('\0') - begin + 1);
  return Compressor::DeCompress(AES::Decrypt(body));
}

}  // namespace Pallomir::Common
