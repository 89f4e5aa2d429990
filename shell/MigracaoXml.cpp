#include "shell/MigracaoXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/app/AppPaths.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "shell/Settings.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"

namespace migracao {
namespace {

QStringList lista(std::initializer_list<const char*> chaves) {
  QStringList out;
  for (const char* c : chaves) out << QString::fromLatin1(c);
  return out;
}

}  // namespace

const QStringList& ChavesLogicas() {
  static const QStringList chaves = lista({
    "PRE_CKTERMOPARCIALBUSCA", "PRE_FECHAMENTODELIVERYCKIMPCUPOM", "TAXAADICIONAL", "TAXAADICIONALCOMANDA",
    "CKIMPRIMEPEDIDOSCOZINHA", "CKREPLICAIMPRESSAOCOZINHA", "CKIMPRESSAOPRODUCAOEXPANDIDO", "CKBACKUPAUTOMATICO",
    "CKBACKUPAUTOMATICOEXCLUIRANTIGOS", "CKFECHAMENTOCAIXAEMAIL", "CKUTILIZASAT", "CKNFCEEMITIREMCONTINGENCIA",
    "CKNFCESUGERIRCONTINGENCIA", "CKNFCEASSINAR", "CKNFCESALVAR", "CKNFCEATUALIZARXML", "CKNFCEEXIBIRERROSCHEMA",
    "CKNFCERETIRARACENTOS", "CKNCFEVISUALIZAR", "CKNCFESALVARSOAP", "CKNCFEAJUSTARAUT", "CKUTILIZANFE",
    "CKECFTENTARNOVAMENTE", "CKECFBLOQUEIAMOUSETECLADO", "CKECFEXIBEMSG", "CKECFARREDONDAPORQTD",
    "CKECFGAVETASINALINVERTIDO", "CKECFDESCRICAOGRANDE", "CKECFARREDONDAMENTOITEMMFD",
    "CKECFINDICEFORMAPAGDUASCASAS", "CKUTILIZAECF", "CKCOUVERTMESA", "CKCONSUMACAO", "CKEXIGIRGARCOMLANCARITEM",
    "CKEXIGIRSENHACANCELAMENTOITENS", "CKEXIGIRSENHATRANSFMESA", "CKHABILITARALTERARVALORUNITARIO",
    "CKAGRUPARITENSIGUAISMESA", "CKEXIGEPREFECHAMENTOMESA", "CKIMPRIMIRINGREDIENTESCOZINHAMESA",
    "CKFACIONADOMAIORVALORMESA", "CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA", "CKLIBERACAOPOSFECHAMENTOMESA",
    "CKEXIGIRSENHAREABRIRMESA", "CKCEDERTROCOGARCOMMESA", "CKOCULTARVALORESMESA", "CKAVISAESTOQUEMINIMOMESA",
    "CKEXIGEJUSTIFICATIVACANCITEMMESA", "CKEXIGIRSENHAFECHAMENTOMESA", "CKEXIGIRSENHAPREFECHAMENTOMESA",
    "CKIMPRIMIRVARIASVIASCUPOMMESA", "CKEXIGIRSENHAJUNTARMESA", "CKEXIGIR70PCVALORUNITMESA",
    "CKFRACIONADO70PCCATDIFFMESA", "CKNAOPERMITIRALTERARQTDMESATOUCH", "CKHABILITARALTERARVALORUNITARIOCOUVERTMESA",
    "CKEXIGIRSENHACANCELARMESA", "CKEXIGIRSENHATRANSFERIRITEM", "CKEXIGIRNOMEMESA",
    "CKAGRUPARITENSIGUAISIMPRESSAOMESA", "CKHABILITARALTERARVALORUNITARIODL",
    "CKIMPRIMIRINGREDIENTESCOZINHADELIVERY", "CKFACIONADOMAIORVALORDELIVERY", "CKNUMEROVENDAPORCAIXADELIVERY",
    "CKIMPRIMIRCUPOMFECHAMENTODELIVERY", "CKCEDERTROCOENTREGADORDELIVERY", "CKSUPRIMIRCABECALHORODAPEDELIVERY",
    "CKAVISAESTOQUEMINIMODELIVERY", "CKPERMITEALTERARTAXADELIVERY", "CKNAOIMPRIMIRCOZINHADELIVERY",
    "CKFRACIONADO70PCCATDIFFDELIVERY", "CKEXIGIR70PCVALORUNITDELIVERY", "CKIMPRIMIRDADOSENDCLIENTECOZINHADELIVERY",
    "CKUTILIZAIDCHAMADA", "CKIGNORADDDIDCHAMADA", "CKALTERARVALORUNITARIOPDV", "CKEXIGIRSENHACANCELAMENTOITENSPDV",
    "CKEXIGIRSENHACANCELAMENTOVENDAPDV", "CKSOLICITARCLIENTEVENDAPDV", "CKUTILIZAPRECOAPRAZOPDV",
    "CKEXIGEVENDEDORPDV", "CKAVISAESTOQUEMINIMOPDV", "CKEXIGEJUSTIFICATIVACANCITEMPDV",
    "CKIMPRIMIRVARIASVIASCUPOMPDV", "CKPERMITEALTERARQUANTIDADEBALANCAPDV", "CKFACIONADOMAIORVALORBALCAO",
    "CKUTILIZAPAINELSENHABALCAO", "CKALTERARVALORUNITARIOBALCAO", "CKSOLICITARCLIENTEVENDABALCAO",
    "CKBALCAOMODOTOUCH", "CKEMITEFISCALBALCAO", "CKEXIBECODPRODUTOBALCAOTOUCH", "CKOCULTAOBSTECLADOBALCAOTOUCH",
    "CKEXIGEVENDEDORBALCAO", "CKAVISAESTOQUEMINIMOBALCAO", "CKEXIGEJUSTIFICATIVACANCITEMBALCAO",
    "CKIMPRIMIRVARIASVIASCUPOMBALCAO", "CKIMPRIMIRDUASVIASCUPOMBALCAO", "CKNAOIMPRIMIRCOZINHABALCAO",
    "CKEXIGIRGARCOMLANCARITEMCOMANDA", "CKEXIGIRSENHACANCELAMENTOITENSCOMANDA",
    "CKHABILITARALTERARVALORUNITARIOCOMANDA", "CKAGRUPARITENSIGUAISCOMANDA", "CKEXIGEPREFECHAMENTOCOMANDA",
    "CKIMPRIMIRINGREDIENTESCOZINHACOMANDA", "CKFACIONADOMAIORVALORCOMANDA", "CKEXIGIRSENHACANCELAMENTOCOMANDA",
    "CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA", "CKLIBERACAOPOSFECHAMENTOCOMANDA", "CKEXIGIRSENHAREABRIRCOMANDA",
    "CKCEDERTROCOGARCOMCOMANDA", "CKOCULTARVALORESCOMANDA", "CKAVISAESTOQUEMINIMOCOMANDA",
    "CKEXIGEJUSTIFICATIVACANCITEMCOMANDA", "CKEXIGIRSENHAPREFECHAMENTOCOMANDA", "CKEXIGIRSENHAFECHAMENTOCOMANDA",
    "CKIMPRIMIRVARIASVIASCUPOMCOMANDA", "CKEXIGIRSENHAJUNTARCOMANDA", "CKEXIGIR70PCVALORUNITCOMANDA",
    "CKFRACIONADO70PCCATDIFFCOMANDA", "CKNAOPERMITIRALTERARQTDCOMANDATOUCH",
    "CKHABILITARALTERARVALORUNITARIOCOUVERTCOMANDA", "CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA", "CKCONSUMACAOCOMANDA",
    "CKCOUVERTCOMANDA", "CKUTILIZAGAVETA", "CKUTILIZABALANCA", "CKPERMITEALTERARVALORUNITARIOORCAMENTO",
    "CKPERMITEDESCONTOFECHAMENTOORCAMENTO", "CKPERMITEDESCONTOITEMORCAMENTO", "CKIMPRIMIRVARIASVIASCUPOMORCAMENTO",
    "CKPERMITEACRESCIMOFECHAMENTOORCAMENTO", "CKIMPRIMIRFANTASIAORCAMENTO", "PRE_FECHAMENTOMESACKIMPCUPOM",
    "PRE_FECHAMENTOPDVCKIMPCUPOM", "CKMANTEMULTIMOPRODUTO", "CHBVENDADELIVERYTOUCH", "DELIVERY_PESQUISATOUCH",
    "CKBMESAVENDATOUCH", "CKBCOMANDATOUCH", "MESA_PESQUISATOUCH", "COMANDA_PESQUISATOUCH", "CKBMESAMANTEMULTPROD",
    "CKBCOMANDAMANTEMULTPROD", "CKBDELIVERYMANTEMULTPROD", "IMPRIMIR_DESPACHAR", "CKBCOMISSAOMAIOR10",
    "COMISSAO_MAIOR_10", "ATIVAR_SITE", "ABRIR_TREMOLINSERVER", "INTEGRACAO_ACEITA_AUTOMATICO",
    "INTEGRACAO_IMP_MOTOBOY", "SUPORTEESCPOS"});
  return chaves;
}

const QStringList& ChavesTexto() {
  static const QStringList chaves = lista({
    "EDNFCETENTATIVAS", "EDNFCEINTERVALO", "EDNFCEAGUARDAR", "CBBALANCAPORTASERIAL", "EDNFCENUMSERIECERTIFICADO",
    "EDNFCESENHACERTIFICADO", "EDNFCEIDTOKEN", "EDNFCETOKEN", "EDNFECFOPSAIDAPADRAO", "EDNFCENUMEROVIAS",
    "EDSATVERSAOLAYOUT", "ASSINATURA_VALIDACAO", "TEF_VIAS", "EDMENSAGEMTXSERVICO", "EDEMAILFECHAMENTOCAIXA",
    "CAMIMPBALCAO", "CAMIMPCOZINHA", "CAMIMPCAIXA", "CAMIMPDELIVERY", "EDMENSAGEMCOUVERTMESA", "CAMIMPBAR1",
    "CAMIMPBAR2", "EDEMAILENVIOCFE", "EDTCOLUNASPROD", "EDTLINHASPROD", "EDTLINHASCATEGORIAS",
    "EDTCOLUNASCATEGORIAS", "COLUNAS_PROD", "LINHAS_PROD", "COLUNAS_CAT", "LINHAS_CAT", "CBBAUDIDCHAMADA",
    "CBBALANCABAUD", "CBBALANCADATABITS", "CAMIMPCOZINHA2", "CAMIMPMOBILE", "CBNFCEUF", "EDNFCETIMEOUT",
    "EDNFCECAMINHOCERTIFICADO", "EDNFCEFORMATOALERTA", "EDNFCEPROXYHOST", "EDNFCEPROXYPORTA", "EDNFCEPROXYUSER",
    "EDNFCEPROXYSENHA", "EDNFCEJUSTIFICATIVACONTINGENCIA", "CONTADOR_CPF"});
  return chaves;
}

const QStringList& ChavesInteiras() {
  static const QStringList chaves = lista({
    "PRE_INDICEMONITORPRODUCAO", "CBNFCETIPOEMISSAOSSLLIB", "CBNFCECRYPTLIB", "CBNFCEHTTPLIB", "CBNFCEXMLSIGNLIB",
    "EDBALANCALARGURACODIGOBARRAS", "EDBALANCALARGURACODIGOPRODUTO", "EDECFTIMEOUT", "CBNFCETIPODANFE",
    "CBNFETIPODANFE", "MODELONAOFISCAL", "LINHASENTREEXTRATOS", "COLUNAS", "EDBALANCACODIGOBARRASDIGITOINICIAL",
    "CXMODOIMPBAR2", "CXMODOIMPCOZINHA2", "CXMODOIMPCAIXA", "CXMODOIMPDELIVERY", "CXMODOIMPMOBILE",
    "CXMODOIMPBALCAO", "CXMODOIMPCOZINHA", "CXMODOIMPBAR", "CBMODELOIMPGAVETA", "CBNFCEVERSAODF", "RGNFCETIPOAMB",
    "CBNFCEFORMAEMISSAO"});
  return chaves;
}

const QStringList& ChavesDecimais() {
  static const QStringList chaves = lista({
    "EDVALORCOUVERTFEM", "EDVALORCOUVERTMASC", "EDVALORCOUVERTFEMCOMANDA", "EDVALORCOUVERTMASCCOMANDA"});
  return chaves;
}

const QList<ArquivoImpressora>& ArquivosImpressoras() {
  static const QList<ArquivoImpressora> arquivos{
      {QStringLiteral("CONF\\IMP_BALCAO.xml"), QStringLiteral("PIZZA")},
      {QStringLiteral("CONF\\IMP_COZINHA.xml"), QStringLiteral("COZINHA")},
      {QStringLiteral("CONF\\IMP_BAR.xml"), QStringLiteral("BAR")},
      {QStringLiteral("CONF\\IMP_ESPETOS.xml"), QStringLiteral("ESPETOS")},
      {QStringLiteral("CONF\\IMP_OUTROS.xml"), QStringLiteral("OUTROS")},
      {QStringLiteral("CONF\\IMP_CAIXA.xml"), QStringLiteral("CAIXA")},
      {QStringLiteral("CONF\\IMP_DELIVERY.xml"), QStringLiteral("DELIVERY")},
      {QStringLiteral("CONF\\IMP_MOBILE.xml"), QStringLiteral("MOBILE")},
  };
  return arquivos;
}

}  // namespace migracao

namespace {

const QString GERAL = QStringLiteral("GERAL");

// Defaults other than the zero value of the key's type.
const QHash<QString, QString>& textosPadrao() {
  static const QHash<QString, QString> padrao{
      {QStringLiteral("EDNFCETENTATIVAS"), QStringLiteral("5")},
      {QStringLiteral("EDNFCEINTERVALO"), QStringLiteral("1")},
      {QStringLiteral("EDNFCEAGUARDAR"), QStringLiteral("1")},
      {QStringLiteral("EDNFCETIMEOUT"), QStringLiteral("20")},
  };
  return padrao;
}

const QHash<QString, int>& inteirosPadrao() {
  static const QHash<QString, int> padrao{{QStringLiteral("EDECFTIMEOUT"), 20}, {QStringLiteral("COLUNAS"), 48}};
  return padrao;
}

// An ini file composed in memory and written once (the way the ini routines
// write it: "[SECAO]" and "CHAVE=valor" lines, CR LF, Windows-1252), so a copy
// of some hundred keys costs one write instead of one per key.
class IniComposto {
 public:
  void gravar(const QString& secao, const QString& chave, const QString& valor) {
    QString v = valor;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (secoes_.isEmpty() || secoes_.last().first != secao) secoes_.append({secao, {}});
    secoes_.last().second << chave + QLatin1Char('=') + v;
  }
  void gravar(const QString& secao, const QString& chave, int valor) { gravar(secao, chave, QString::number(valor)); }
  void gravar(const QString& secao, const QString& chave, bool valor) {
    gravar(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
  }
  void gravar(const QString& secao, const QString& chave, double valor) { gravar(secao, chave, txt::FloatToStr(valor)); }
  bool vazio() const { return secoes_.isEmpty(); }

  // Writes the file complete or not at all. With manter, the keys already in
  // an existing file (written since this start began) are kept over the copied ones.
  void salvar(const QString& destino, bool manter) const {
    const QString temporario = destino + QStringLiteral(".migrando");
    QFile::remove(temporario);
    QString texto;
    for (const auto& [secao, linhas] : secoes_) {
      if (!texto.isEmpty()) texto += QLatin1String("\r\n");
      texto += QLatin1Char('[') + secao + QLatin1String("]\r\n");
      for (const QString& l : linhas) texto += l + QLatin1String("\r\n");
    }
    const QByteArray bytes = txt::ToCp1252(texto);
    QSaveFile f(temporario);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      throw ini::IniError(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".").arg(destino), destino,
                          f.errorString());
    try {
      if (manter && QFileInfo::exists(destino)) {
        const ini::IniFile atual(destino);
        ini::IniFile novo(temporario);
        for (const QString& secao : atual.ReadSections())
          for (const QString& chave : atual.ReadSection(secao)) novo.WriteString(secao, chave, atual.ReadString(secao, chave, QString()));
      }
      if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ini::IniError(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".").arg(destino), destino,
                            QString::fromLocal8Bit(std::strerror(errno)));
    } catch (...) {
      QFile::remove(temporario);
      throw;
    }
  }

 private:
  QList<QPair<QString, QStringList>> secoes_;
};

// The printer store's port split the way impressoras.ini keeps it.
void separarPorta(int modelo, const QString& porta, QString& servidor, QString& impressora) {
  if (modelo != 0 && porta.startsWith(QLatin1String("\\\\"))) {
    const QString resto = porta.mid(2);
    const qsizetype barra = resto.indexOf(QLatin1Char('\\'));
    servidor = barra < 0 ? QString() : resto.left(barra);
    impressora = barra < 0 ? resto : resto.mid(barra + 1);
    return;
  }
  // A text printer (model 0) is printed to by its port: the POS printer reads
  // it from IMPRESSORA, the report printing (CaminhoImpressora) from SERVIDOR,
  // so both keep it. Any other model with a port that is no share keeps the
  // port as the printer and no computer: its address is then the port itself
  // (EnderecoImpressora gives "\\\" + port, which the port layer reads as
  // the bare address).
  servidor = modelo == 0 ? porta : QString();
  impressora = porta;
}

}  // namespace

void AbreXMLCFG(db::MemTable& cdsCFG, bool computadorNovo) {
  if (!computadorNovo && QFileInfo::exists(ArquivoConfiguracao())) return;
  if (cdsCFG.Active()) cdsCFG.Close();
  const QString pasta = app::resolve(QStringLiteral("CONF"));
  if (!QFileInfo(pasta).isDir()) QDir().mkpath(pasta);
  cdsCFG.FileName = app::resolve(QStringLiteral("CONF\\CONFIGURACAO.XML"));
  if (!QFileInfo::exists(cdsCFG.FileName)) {
    cdsCFG.clearFields();
    cdsCFG.addField(QStringLiteral("NOME"), db::FieldType::String, 50);
    cdsCFG.addField(QStringLiteral("NUMERO"), db::FieldType::Float);
    cdsCFG.addField(QStringLiteral("LOGICO"), db::FieldType::Boolean);
    cdsCFG.addField(QStringLiteral("DATA"), db::FieldType::DateTime);
    cdsCFG.addField(QStringLiteral("TEXTO"), db::FieldType::String, 2000);
    cdsCFG.CreateDataSet();
    cdsCFG.Append();
    cdsCFG.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("VERSAO"));
    cdsCFG.FieldByName(QStringLiteral("TEXTO")).setAsString(VersaoProgramaAtual());
    cdsCFG.Post();
    cdsCFG.Close();
  }
  MigrarConfiguracoesXML(cdsCFG.FileName, computadorNovo);
}

void MigrarConfiguracoesXML(const QString& sArquivoXML, bool computadorNovo) {
  const QString destino = ArquivoConfiguracao();
  if (!computadorNovo && QFileInfo::exists(destino)) return;
  IniComposto ini;
  for (const QString& chave : migracao::ChavesLogicas())
    ini.gravar(GERAL, chave, LerConfiguracaoBoolean(chave, sArquivoXML, false, true));
  for (const QString& chave : migracao::ChavesTexto())
    ini.gravar(GERAL, chave, LerConfiguracaoTexto(chave, sArquivoXML, textosPadrao().value(chave), true));
  for (const QString& chave : migracao::ChavesInteiras())
    ini.gravar(GERAL, chave, LerConfiguracaoInteiro(chave, sArquivoXML, inteirosPadrao().value(chave, 0), true));
  for (const QString& chave : migracao::ChavesDecimais())
    ini.gravar(GERAL, chave, LerConfiguracaoDecimal(chave, sArquivoXML, 0.0, true));
  ini.salvar(destino, computadorNovo);
}

void MigrarImpressorasXML(db::MemTable& tabela) {
  const QString destino = ArquivoImpressoras();
  if (QFileInfo::exists(destino)) return;
  IniComposto ini;
  for (const migracao::ArquivoImpressora& a : migracao::ArquivosImpressoras()) {
    if (tabela.Active()) tabela.Close();
    tabela.FileName = app::resolve(a.arquivo);
    if (!QFileInfo::exists(tabela.FileName)) continue;
    const int modelo = LerConfiguracaoInteiro(QStringLiteral("MODELO"), tabela.FileName, 0, true);
    const int colunas = LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), tabela.FileName, 0, true);
    const QString porta = LerConfiguracaoTexto(QStringLiteral("PORTA"), tabela.FileName, QString(), true);
    QString servidor, impressora;
    separarPorta(modelo, porta, servidor, impressora);
    ini.gravar(a.secao, QStringLiteral("MODELO"), modelo);
    ini.gravar(a.secao, QStringLiteral("COLUNAS"), colunas);
    ini.gravar(a.secao, QStringLiteral("IMP_58"), false);
    ini.gravar(a.secao, QStringLiteral("SERVIDOR"), servidor);
    ini.gravar(a.secao, QStringLiteral("IMPRESSORA"), impressora);
  }
  // No older printer file: no impressoras.ini either.
  if (!ini.vazio()) ini.salvar(destino, false);
}
