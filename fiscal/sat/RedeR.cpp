#include "fiscal/sat/RedeR.h"

namespace vvnRede {

using namespace dfe;

namespace {

// The first config element of the text, its tag letter case ignored; empty when there is none.
QString elementoConfig(const QString& texto) {
  qsizetype inicio = 0;
  while ((inicio = texto.indexOf(QLatin1String("<config"), inicio, Qt::CaseInsensitive)) >= 0) {
    const qsizetype depois = inicio + 7;
    if (depois < texto.size() && (texto[depois] == QLatin1Char('>') || texto[depois].isSpace())) break;
    inicio = depois;
  }
  if (inicio < 0) return QString();
  const qsizetype fim = texto.indexOf(QLatin1String("</config>"), inicio, Qt::CaseInsensitive);
  return fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim + 9 - inicio);
}

}  // namespace

bool TRedeR::LerXml() {
  Rede.Clear();
  Leitor.Grupo = elementoConfig(Leitor.Arquivo);
  if (Leitor.Grupo.isEmpty()) return true;
  auto texto = [this](const char* tag) { return Leitor.rCampo(tcStr, QString::fromLatin1(tag)).AsString(); };
  auto inteiro = [this](const char* tag) { return Leitor.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger(); };
  bool ok = false;
  Rede.tipoInter = StrToTipoInterface(ok, texto("tipoInter"));
  Rede.SSID = texto("SSID");
  Rede.seg = StrToSegSemFio(ok, texto("seg"));
  Rede.codigo = texto("codigo");
  Rede.tipoLan = StrToTipoLan(ok, texto("tipoLan"));
  Rede.lanIP = texto("lanIP");
  Rede.lanMask = texto("lanMask");
  Rede.lanGW = texto("lanGW");
  Rede.lanDNS1 = texto("lanDNS1");
  Rede.lanDNS2 = texto("lanDNS2");
  Rede.usuario = texto("usuario");
  Rede.senha = texto("senha");
  Rede.proxy = inteiro("proxy");
  Rede.proxy_ip = texto("proxy_ip");
  Rede.proxy_porta = inteiro("proxy_porta");
  Rede.proxy_user = texto("proxy_user");
  Rede.proxy_senha = texto("proxy_senha");
  return true;
}

}  // namespace vvnRede
