#pragma once
// TRede: the network settings of a SAT device (the interface, the Wi-Fi
// network and its security, how the LAN address is obtained, the proxy) and
// their XML, the device's network-configuration document (root "config").
// The SAT component sends that text with the command that configures the
// device's network interface, and turns the LAN type of the device's status
// answer into a TTipoLan.
//
// The document carries the Wi-Fi key and the PPPoE and proxy passwords: the
// text goes to the device only. Whatever writes it to a log passes it
// through MascararSegredosRede first.
//
//   vvnRede::TRede rede;
//   rede.tipoInter = vvnRede::infWIFI;
//   rede.SSID = "Loja";
//   rede.seg = vvnRede::segWPA2;
//   rede.codigo = chave;
//   const QByteArray xml = rede.AsXMLString();   // what the device takes
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "fiscal/dfe/TabelaCodigos.h"

namespace vvnRede {

// The enumerations and their texts in the XML, in the layout's order.
#define SAT_REDE_TIPO_INTERFACE(X) X(infETHE, "ETHE") X(infWIFI, "WIFI")
#define SAT_REDE_SEG_SEM_FIO(X)                                                                    \
  X(segNONE, "") X(segWEP, "WEP") X(segWPA, "WPA") X(segWPA2, "WPA2") X(segWPA_PERSONAL, "WPAPERSONAL") \
  X(segWPA_ENTERPRISE, "WPAENTERPRISE")
#define SAT_REDE_TIPO_LAN(X) X(lanDHCP, "DHCP") X(lanPPPoE, "PPPoE") X(lanIPFIX, "IPFIX")

enum TTipoInterface : std::uint8_t { SAT_REDE_TIPO_INTERFACE(DFE_ENUM_VALOR) };
enum TSegSemFio : std::uint8_t { SAT_REDE_SEG_SEM_FIO(DFE_ENUM_VALOR) };
enum TTipoLan : std::uint8_t { SAT_REDE_TIPO_LAN(DFE_ENUM_VALOR) };

inline constexpr dfe::CodigoEnum<TTipoInterface> tabTipoInterface[] = {SAT_REDE_TIPO_INTERFACE(DFE_ENUM_CODIGO)};
inline constexpr dfe::CodigoEnum<TSegSemFio> tabSegSemFio[] = {SAT_REDE_SEG_SEM_FIO(DFE_ENUM_CODIGO)};
inline constexpr dfe::CodigoEnum<TTipoLan> tabTipoLan[] = {SAT_REDE_TIPO_LAN(DFE_ENUM_CODIGO)};

// The table's text; empty for a value outside it.
inline QString TipoInterfaceToStr(TTipoInterface t) { return dfe::EnumeradoToStr(t, tabTipoInterface); }
inline QString SegSemFioToStr(TSegSemFio t) { return dfe::EnumeradoToStr(t, tabSegSemFio); }
inline QString TipoLanToStr(TTipoLan t) { return dfe::EnumeradoToStr(t, tabTipoLan); }
// Letter case ignored; a text not in the table gives its first value and ok false.
inline TTipoInterface StrToTipoInterface(bool& ok, const QString& s) {
  return dfe::StrToEnumerado(ok, s, tabTipoInterface);
}
inline TSegSemFio StrToSegSemFio(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabSegSemFio); }
inline TTipoLan StrToTipoLan(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoLan); }

class TRede {
 public:
  TTipoInterface tipoInter = infETHE;
  QString SSID;  // the Wi-Fi network
  TSegSemFio seg = segNONE;
  QString codigo;  // the Wi-Fi pass phrase or key
  TTipoLan tipoLan = lanDHCP;
  QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;  // a fixed address
  QString usuario, senha;                           // PPPoE
  int proxy = 0;  // 0 none, 1 proxy with configuration, 2 transparent proxy
  QString proxy_ip;
  int proxy_porta = 0;
  QString proxy_user, proxy_senha;

  // Every text empty, no proxy, a cable interface with DHCP (the initial values).
  void Clear();

  // The settings as the device's XML (indented by 3), as UTF-8 under the
  // UTF-8 declaration; what the interface, the LAN type and the proxy do not
  // use is left out.
  QByteArray GetXMLString() const;
  QByteArray AsXMLString() const { return GetXMLString(); }
  // Reads a network-configuration XML (cleared first; every field the text
  // holds, whatever the types say).
  void SetXMLString(const QByteArray& AValue);
  void setAsXMLString(const QByteArray& AValue) { SetXMLString(AValue); }

  // The file's lines joined by CR LF, read by SetXMLString. Raises
  // EVUVeDFeException when the file cannot be read.
  bool LoadFromFile(const QString& AFileName);
  // The XML as lines closed by CR LF, replacing the file whole (no folders
  // created); ApenasTagsAplicacao changes nothing. Raises EVUVeDFeException
  // when the file cannot be written.
  bool SaveToFile(const QString& AFileName, bool ApenasTagsAplicacao = false) const;

  friend bool operator==(const TRede&, const TRede&) = default;
};

// The text with the values of the Wi-Fi key and of the PPPoE and proxy
// passwords (the elements codigo, senha and proxy_senha, letter case
// ignored) replaced by "***": what a log may show of a network document or of
// a command that carries one. Empty values stay empty.
QString MascararSegredosRede(const QString& texto);

}  // namespace vvnRede
