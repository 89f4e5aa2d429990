#pragma once
// Enumerations of the security facade shared by the fiscal lane (the order
// gives each value its number).
#include <cstdint>

namespace dfe {

// Digest of XML signatures and hashes.
enum TSSLDgst : uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

}  // namespace dfe
