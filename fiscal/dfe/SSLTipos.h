#pragma once
// Enumerations of the security facade (TDFeSSL) shared by the fiscal lane.
// The order gives each value its number, which is what the settings store.
#include <cstdint>

namespace dfe {

// The provider of each concern of the facade: certificates and digests, HTTP
// transport, XML signature; and the preset that stands for the three.
enum TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLLib : uint8_t { libNone, libOpenSSL, libCapicom, libCapicomIndy, libWinCrypt, libCustom };

// TLS version the HTTP providers ask for (shared with the socket layer).
enum TSSLType : uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// The ICP-Brasil kinds: A1 keeps the key in software, A3 on a token or smart card.
enum TSSLTipoCertificado : uint8_t { tpcDesconhecido, tpcA1, tpcA3 };

// Digest of XML signatures and hashes.
enum TSSLDgst : uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

// How a digest comes back: upper-case hexadecimal, Base64, or the raw bytes.
enum TSSLHashOutput : uint8_t { outHexa, outBase64, outBinary };

// Where the certificate store is (the store provider's).
enum TSSLStoreLocation : uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };

}  // namespace dfe
