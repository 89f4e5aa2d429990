#include "fiscal/sat/RedeW.h"

namespace vvnRede {

using namespace dfe;

namespace {

// The occurrence of an optional row written only under a condition (-1 skips it).
std::int16_t se(bool condicao) { return condicao ? 0 : -1; }

}  // namespace

TRedeW::TRedeW(const TRede& AOwner) : Rede(AOwner) {
  Gerador.Opcoes.RetirarAcentos = false;
  Gerador.Opcoes.RetirarEspacos = false;
}

bool TRedeW::GerarXml() {
  TGerador& g = Gerador;
  const TRede& r = Rede;
  g.LayoutArquivoTXT.clear();
  g.Reiniciar();
  const bool wifi = r.tipoInter == infWIFI;
  const bool pppoe = r.tipoLan == lanPPPoE;
  const bool fixo = r.tipoLan == lanIPFIX;
  const bool proxy = r.proxy > 0;

  g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
  g.wGrupo(QStringLiteral("config"));
  g.wCampo(tcStr, "C01", QStringLiteral("tipoInter"), 1, 4, 1, TipoInterfaceToStr(r.tipoInter),
           "Tipo de interface de rede utilizada pelo Equipamento");
  g.wCampo(tcStr, "C02", QStringLiteral("SSID"), 1, 32, se(wifi), r.SSID, "Nome da rede sem fio do estabelecimento");
  g.wCampo(tcStr, "C03", QStringLiteral("seg"), 1, 25, se(wifi), SegSemFioToStr(r.seg),
           "Se a rede sem fio possui algum tipo de segurança");
  g.wCampo(tcStr, "C04", QStringLiteral("codigo"), 1, 64, se(wifi), r.codigo, "Frase ou chave de acesso à rede sem fio");
  g.wCampo(tcStr, "C05", QStringLiteral("tipoLan"), 1, 8, 1, TipoLanToStr(r.tipoLan), "Tipo de Rede LAN utilizada");
  // Only one of the PPPoE and the fixed-address groups is ever written.
  g.wCampo(tcStr, "C11", QStringLiteral("usuario"), 1, 64, se(pppoe), r.usuario,
           "Se a rede necessitar de usuário para obtenção do endereço IP");
  g.wCampo(tcStr, "C12", QStringLiteral("senha"), 1, 64, se(pppoe), r.senha,
           "Se a rede necessitar de senha para obtenção do endereço IP");
  g.wCampo(tcStr, "C06", QStringLiteral("lanIP"), 1, 15, se(fixo), r.lanIP, "Endereço IP");
  g.wCampo(tcStr, "C07", QStringLiteral("lanMask"), 1, 15, se(fixo), r.lanMask, "Máscara de sub-rede");
  g.wCampo(tcStr, "C08", QStringLiteral("lanGW"), 1, 15, se(fixo), r.lanGW, "Gateway Padrão");
  g.wCampo(tcStr, "C09", QStringLiteral("lanDNS1"), 1, 15, se(fixo), r.lanDNS1, "DNS preferencial");
  g.wCampo(tcStr, "C10", QStringLiteral("lanDNS2"), 1, 15, se(fixo), r.lanDNS2, "DNS alternativo");
  g.wCampo(tcInt, "C13", QStringLiteral("proxy"), 1, 1, 1, r.proxy,
           "0= Não usa proxy, 1= Proxy com configuração, 2= Proxy transparente");
  g.wCampo(tcStr, "C14", QStringLiteral("proxy_ip"), 1, 15, se(proxy), r.proxy_ip, "Endereço IP do Servidor Proxy");
  g.wCampo(tcInt, "C15", QStringLiteral("proxy_porta"), 1, 5, se(proxy), r.proxy_porta, "Porta TCP do Servidor Proxy");
  g.wCampo(tcStr, "C16", QStringLiteral("proxy_user"), 1, 64, se(proxy), r.proxy_user,
           "Se o proxy necessitar de usuário para navegação");
  g.wCampo(tcStr, "C17", QStringLiteral("proxy_senha"), 1, 64, se(proxy), r.proxy_senha,
           "Se o proxy necessitar de senha para navegação");
  g.wGrupo(QStringLiteral("/config"));
  return g.ListaDeAlertas.isEmpty();
}

}  // namespace vvnRede
