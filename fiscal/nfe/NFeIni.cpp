// The NF-e INI form: the form's rules, the document head and its parties.
#include "fiscal/nfe/NFeIni.h"

#include <QLocale>
#include <QRegularExpression>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/nfe/ConfiguracoesNFe.h"
#include "fiscal/nfe/NFeIniCampos.h"
#include "fiscal/nfe/NotasFiscais.h"

namespace vvnNFe {

// ------------------------------------------------------------ the form's rules

std::optional<QString> SecaoIni::Primeira(std::initializer_list<const char*> chaves) const {
  for (const char* c : chaves)
    if (ini.ValueExists(nome, QString::fromLatin1(c))) return ini.ReadString(nome, QString::fromLatin1(c), QString());
  return std::nullopt;
}

std::optional<QString> SecaoIni::Primeira(const std::vector<const char*>& chaves) const {
  for (const char* c : chaves)
    if (ini.ValueExists(nome, QString::fromLatin1(c))) return ini.ReadString(nome, QString::fromLatin1(c), QString());
  return std::nullopt;
}

bool SecaoIni::Fim(std::initializer_list<const char*> chaves, bool fimEncerra) const {
  const std::optional<QString> v = Primeira(chaves);
  return !v || v->isEmpty() || (fimEncerra && *v == QLatin1String("FIM"));
}

QString Numerada(const QString& prefixo, int n, int largura) {
  return prefixo + QString::number(n).rightJustified(largura, QLatin1Char('0'));
}

QString SecaoPar(const ini::IniAbstrato& ini, const QString& primeira, const QString& segunda) {
  return ini.SectionExists(primeira) ? primeira : segunda;
}

int TextoParaInteiroEstrito(const QString& texto) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  if (!ok) throw dfe::EVUVeDFeException(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
  return v;
}

QString DecimalIni(double v) {
  QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString DecimalIni(const Currency& v) { return v.ToString(); }

QString DataHoraIni(const dfe::DataHora& v) { return v.EhZero() ? QString() : dfe::FormatarDataHora(QString(), v); }

QString DataIni(const dfe::DataHora& v) {
  return v.EhZero() ? QString() : dfe::FormatarDataHora(QStringLiteral("DD/MM/YYYY"), v);
}

void ConferirTamanhoLista(const QString& nomeLista, int quantidade, int largura) {
  const int maximo = MaximoDaLargura(largura);
  if (quantidade > maximo)
    throw EVUVeNFeException(QStringLiteral("A lista %1 tem %2 entradas; o formulário INI numera no máximo %3. "
                                           "Nada foi gerado.")
                                .arg(nomeLista)
                                .arg(quantidade)
                                .arg(maximo));
}

namespace ini_detalhe {

void Converter(int& destino, const std::optional<QString>& lido, const QString& padrao, bool estrito) {
  // A strict key raises when it is absent as well: its group needs it.
  if (estrito) {
    destino = TextoParaInteiroEstrito(lido.value_or(QString()));
    return;
  }
  if (const auto v = ini::ParseInteger(lido.value_or(QString())))
    destino = *v;
  else
    destino = ini::ParseInteger(padrao).value_or(0);
}

}  // namespace ini_detalhe

namespace {

// ------------------------------------------------------------ the head's tables

const std::vector<CampoIni<TInfNFe>>& CamposInfNFe() {
  static const std::vector<CampoIni<TInfNFe>> t = {
      Ini<TInfNFe>({"versao", "Versao"}, "", "Versao", &TInfNFe::Versao).PadraoDe([](const ContextoIni& c, const TInfNFe&) {
        return VersaoDFToStr(c.Configuracoes.Geral().VersaoDF());
      }),
      Ini<TInfNFe>({}, "", "ID", &TInfNFe::ID),
  };
  return t;
}

const std::vector<CampoIni<TIde>>& CamposIde() {
  using I = TIde;
  static const std::vector<CampoIni<I>> t = {
      Ini<I>({"cNF", "Codigo"}, "0", "cNF", &I::cNF),
      Ini<I>({"natOp", "NaturezaOperacao"}, "", "natOp", &I::natOp),
      IniCodigo<I>({"indPag", "FormaPag"}, "0", "indPag", tabIndicadorPagamento, &I::indPag),
      Ini<I>({"mod", "Modelo"}, "65", "Modelo", &I::modelo),
      Ini<I>({"Serie"}, "1", "Serie", &I::serie),
      Ini<I>({"nNF", "Numero"}, "0", "nNF", &I::nNF),
      Ini<I>({"dhEmi", "dEmi", "Emissao"}, "", "dhEmi", &I::dEmi),
      Ini<I>({"dhSaiEnt", "dSaiEnt", "Saida"}, "", "dhSaiEnt", &I::dSaiEnt),
      Ini<I>({"hSaiEnt"}, "", nullptr, &I::hSaiEnt),
      IniCodigo<I>({"tpNF", "Tipo"}, "1", "tpNF", dfe::tabTipoNFe, &I::tpNF),
      IniCodigo<I>({"idDest"}, "1", "idDest", tabDestinoOperacao, &I::idDest),
      IniCodigo<I>({"tpImp"}, "1", "tpImp", dfe::tabTipoImpressao, &I::tpImp),
      IniCodigo<I>({"tpEmis"}, "", "tpemis", dfe::tabTipoEmissao, &I::tpEmis).PadraoDe([](const ContextoIni& c, const I&) {
        return QString::number(c.Configuracoes.Geral().FormaEmissaoCodigo());
      }),
      IniCodigo<I>({"tpAmb"}, "", "tpAmb", dfe::tabTipoAmbiente, &I::tpAmb).PadraoDe([](const ContextoIni& c, const I&) {
        return dfe::TipoAmbienteToStr(c.Configuracoes.WebServices().Ambiente);
      }),
      IniCodigo<I>({"finNFe", "Finalidade"}, "0", "finNFe", tabFinalidadeNFe, &I::finNFe),
      IniCodigo<I>({"indFinal"}, "0", "indFinal", tabConsumidorFinal, &I::indFinal),
      IniCodigo<I>({"indPres"}, "0", "indPres", tabPresencaComprador, &I::indPres),
      IniCodigo<I>({"indIntermed"}, "", "indIntermed", tabIndIntermed, &I::indIntermed),
      IniCodigo<I>({"procEmi"}, "0", "procEmi", dfe::tabProcessoEmissao, &I::procEmi),
      Ini<I>({"verProc"}, "VUVeNFe", "verProc", &I::verProc),
      Ini<I>({"dhCont"}, "", "dhCont", &I::dhCont),
      Ini<I>({"xJust"}, "", "xJust", &I::xJust),
      Ini<I>({"cMunFG"}, "0", "cMunFG", &I::cMunFG),
      // The state comes from the emitter's section when read.
      Ini<I>({}, "", "cUF", &I::cUF),
  };
  return t;
}

// The address of the emitter and of the recipient.
const std::vector<CampoIni<TenderEmit>>& CamposEndereco() {
  using E = TenderEmit;
  static const std::vector<CampoIni<E>> t = {
      Ini<E>({"xLgr", "Logradouro"}, "", "xLgr", &E::xLgr),
      Ini<E>({"nro", "Numero"}, "", "nro", &E::nro).Manter(),
      Ini<E>({"xCpl", "Complemento"}, "", "xCpl", &E::xCpl).Manter(),
      Ini<E>({"xBairro", "Bairro"}, "", "xBairro", &E::xBairro),
      Ini<E>({"cMun", "CidadeCod"}, "0", "cMun", &E::cMun),
      Ini<E>({"xMun", "Cidade"}, "", "xMun", &E::xMun),
      Ini<E>({"UF"}, "", "UF", &E::UF),
      Ini<E>({"CEP"}, "0", "CEP", &E::CEP),
      Ini<E>({"cPais", "PaisCod"}, "1058", "cPais", &E::cPais),
      Ini<E>({"xPais", "Pais"}, "BRASIL", "xPais", &E::xPais),
      Ini<E>({"Fone"}, "", "Fone", &E::fone),
  };
  return t;
}

const std::vector<CampoIni<TEmit>>& CamposEmitente() {
  using E = TEmit;
  static const std::vector<CampoIni<E>> t = {
      Ini<E>({"CNPJ", "CNPJCPF", "CPF"}, "", "CNPJCPF", &E::CNPJCPF),
      Ini<E>({"xNome", "Razao"}, "", "xNome", &E::xNome),
      Ini<E>({"xFant", "Fantasia"}, "", "xFant", &E::xFant),
      Ini<E>({"IE"}, "", "IE", &E::IE),
      Ini<E>({"IEST"}, "", "IEST", &E::IEST),
      Ini<E>({"IM"}, "", "IM", &E::IM),
      Ini<E>({"CNAE"}, "", "CNAE", &E::CNAE),
      IniCodigo<E>({"CRT"}, "3", "CRT", tabCRT, &E::CRT),
  };
  return t;
}

// What the emitter's section tells of the identification: the state, and
// the place of the taxable event when the identification gave none.
const std::vector<CampoIni<TNFe>>& CamposEmitenteIde() {
  static const std::vector<CampoIni<TNFe>> t = {
      Ini<TNFe>({"cUF"}, "", nullptr, &TNFe::Ide, &TIde::cUF).PadraoDe([](const ContextoIni&, const TNFe& n) {
        return QString::number(dfe::SiglaUFParaCodigo(n.Emit.EnderEmit.UF));
      }),
  };
  return t;
}

const std::vector<CampoIni<TNFe>>& CamposEmitenteMunFG() {
  static const std::vector<CampoIni<TNFe>> t = {
      Ini<TNFe>({"cMunFG", "CidadeCod"}, "", nullptr, &TNFe::Ide, &TIde::cMunFG)
          .PadraoDe([](const ContextoIni&, const TNFe& n) { return QString::number(n.Emit.EnderEmit.cMun); }),
  };
  return t;
}

const std::vector<CampoIni<TAvulsa>>& CamposAvulsa() {
  using A = TAvulsa;
  static const std::vector<CampoIni<A>> t = {
      Ini<A>({"CNPJ"}, "", "CNPJ", &A::CNPJ),       Ini<A>({"xOrgao"}, "", "xOrgao", &A::xOrgao),
      Ini<A>({"matr"}, "", "matr", &A::matr),       Ini<A>({"xAgente"}, "", "xAgente", &A::xAgente),
      Ini<A>({"fone"}, "", "fone", &A::fone),       Ini<A>({"UF"}, "", "UF", &A::UF),
      Ini<A>({"nDAR"}, "", "nDAR", &A::nDAR),       Ini<A>({"repEmi"}, "", "repEmi", &A::repEmi),
      IniData<A>({"dEmi"}, "dEmi", &A::dEmi),       IniData<A>({"dPag"}, "dPag", &A::dPag),
      Ini<A>({"vDAR"}, "", "vDAR", &A::vDAR),
  };
  return t;
}

const std::vector<CampoIni<TDest>>& CamposDestinatario() {
  using D = TDest;
  static const std::vector<CampoIni<D>> t = {
      Ini<D>({"idEstrangeiro"}, "", "idEstrangeiro", &D::idEstrangeiro).SeNaoVazio(),
      Ini<D>({"CNPJ", "CNPJCPF", "CPF"}, "", "CNPJCPF", &D::CNPJCPF),
      Ini<D>({"xNome", "NomeRazao"}, "", "xNome", &D::xNome),
      IniCodigo<D>({"indIEDest"}, "1", "indIEDest", dfe::tabindIEDest, &D::indIEDest),
      Ini<D>({"IE"}, "", "IE", &D::IE),
      Ini<D>({"ISUF"}, "", "ISUF", &D::ISUF),
      Ini<D>({"IM"}, "", "IM", &D::IM),
      Ini<D>({"Email"}, "", "Email", &D::Email),
  };
  return t;
}

// The pick-up and the delivery place.
const std::vector<CampoIni<TRetirada>>& CamposLocal() {
  using R = TRetirada;
  static const std::vector<CampoIni<R>> t = {
      Ini<R>({"CNPJ", "CPF", "CNPJCPF"}, "", "CNPJCPF", &R::CNPJCPF),
      Ini<R>({"xNome"}, "", nullptr, &R::xNome),
      Ini<R>({"xLgr"}, "", "xLgr", &R::xLgr),
      Ini<R>({"nro"}, "", "nro", &R::nro),
      Ini<R>({"xCpl"}, "", "xCpl", &R::xCpl),
      Ini<R>({"xBairro"}, "", "xBairro", &R::xBairro),
      Ini<R>({"xMun"}, "", "xMun", &R::xMun),
      Ini<R>({"UF"}, "", "UF", &R::UF),
      Ini<R>({"cMun"}, "0", "cMun", &R::cMun),
      Ini<R>({"CEP"}, "0", nullptr, &R::CEP),
      Ini<R>({"cPais", "PaisCod"}, "1058", nullptr, &R::cPais),
      Ini<R>({"xPais", "Pais"}, "BRASIL", nullptr, &R::xPais),
      Ini<R>({"Fone"}, "", nullptr, &R::fone),
      Ini<R>({"Email"}, "", nullptr, &R::Email),
      Ini<R>({"IE"}, "", nullptr, &R::IE),
  };
  return t;
}

// ------------------------------------------------------------ referenced documents

using R = TNFrefCollectionItem;

struct TipoReferencia {
  const char* tipoEscrito;
  std::function<bool(const R&)> escreverSe;  // by the first rule that holds
  std::vector<CampoIni<R>> campos;
};

bool Preenchido(const QString& v) { return !v.trimmed().isEmpty(); }

const std::vector<CampoIni<R>>& CamposRefNF() {
  static const std::vector<CampoIni<R>> t = {
      Ini<R>({"cUF"}, "0", "cUF", &R::RefNF, &TRefNF::cUF),
      Ini<R>({"AAMM"}, "", "AAMM", &R::RefNF, &TRefNF::AAMM),
      Ini<R>({"CNPJ"}, "", "CNPJ", &R::RefNF, &TRefNF::CNPJ),
      Ini<R>({"mod", "Modelo"}, "0", "Modelo", &R::RefNF, &TRefNF::modelo),
      Ini<R>({"Serie"}, "0", "Serie", &R::RefNF, &TRefNF::serie),
      Ini<R>({"nNF"}, "0", "nNF", &R::RefNF, &TRefNF::nNF),
  };
  return t;
}

const std::vector<CampoIni<R>>& CamposRefNFP() {
  static const std::vector<CampoIni<R>> t = {
      Ini<R>({"cUF"}, "0", "cUF", &R::RefNFP, &TRefNFP::cUF),
      Ini<R>({"AAMM"}, "", "AAMM", &R::RefNFP, &TRefNFP::AAMM),
      Ini<R>({"CNPJ", "CPF", "CNPJCPF"}, "", "CNPJ", &R::RefNFP, &TRefNFP::CNPJCPF),
      Ini<R>({"IE"}, "", "IE", &R::RefNFP, &TRefNFP::IE),
      Ini<R>({"mod", "Modelo"}, "", "Modelo", &R::RefNFP, &TRefNFP::modelo),
      Ini<R>({"Serie"}, "0", "Serie", &R::RefNFP, &TRefNFP::serie),
      Ini<R>({"nNF"}, "0", "nNF", &R::RefNFP, &TRefNFP::nNF),
  };
  return t;
}

const std::vector<CampoIni<R>>& CamposRefECF() {
  static const std::vector<CampoIni<R>> t = {
      // Written as "modelo", a key the reader does not take: a coupon's
      // model comes back empty.
      IniCodigo<R>({"mod", "ModECF"}, "", "modelo", tabECFModRef, &R::RefECF, &TRefECF::modelo),
      Ini<R>({"nECF"}, "", "nECF", &R::RefECF, &TRefECF::nECF),
      Ini<R>({"nCOO"}, "", "nCOO", &R::RefECF, &TRefECF::nCOO),
  };
  return t;
}

CampoIni<R> CampoRefNFe() { return Ini<R>({"refNFe"}, "", "refNFe", &R::refNFe); }
CampoIni<R> CampoRefNFeSig() { return Ini<R>({"refNFeSig"}, "", "refNFeSig", &R::refNFeSig); }
CampoIni<R> CampoRefCTe() { return Ini<R>({"refCTe"}, "", "refCTe", &R::refCTe); }

// The fields the reader fills for each type of reference (SAT is read as NFE).
const std::vector<CampoIni<R>>* CamposDoTipoLido(const QString& tipo) {
  static const std::vector<CampoIni<R>> nfe = {CampoRefNFe(), CampoRefNFeSig()};
  static const std::vector<CampoIni<R>> cte = {CampoRefCTe()};
  if (tipo == QLatin1String("NFE") || tipo == QLatin1String("SAT")) return &nfe;
  if (tipo == QLatin1String("NF")) return &CamposRefNF();
  if (tipo == QLatin1String("NFP")) return &CamposRefNFP();
  if (tipo == QLatin1String("CTE")) return &cte;
  if (tipo == QLatin1String("ECF")) return &CamposRefECF();
  return nullptr;
}

// The writer's rules, the first that holds naming the section's type.
const std::vector<TipoReferencia>& TiposEscritos() {
  static const std::vector<TipoReferencia> t = {
      {"NFe", [](const R& r) { return Preenchido(r.refNFe); }, {CampoRefNFe()}},
      {"NFe", [](const R& r) { return Preenchido(r.refNFeSig); }, {CampoRefNFeSig()}},
      {"NF", [](const R& r) { return Preenchido(r.RefNF.CNPJ); }, CamposRefNF()},
      {"NFP", [](const R& r) { return Preenchido(r.RefNFP.CNPJCPF); }, CamposRefNFP()},
      {"CTe", [](const R& r) { return Preenchido(r.refCTe); }, {CampoRefCTe()}},
      {"ECF", [](const R& r) { return Preenchido(r.RefECF.nCOO); }, CamposRefECF()},
  };
  return t;
}

// The type of a section without one of its own, by the first key given.
QString TipoInferido(const SecaoIni& s) {
  static const std::pair<const char*, const char*> chaves[] = {
      {"refNFe", "NFE"}, {"refNFeSig", "NFE"}, {"refCTe", "CTE"}, {"nECF", "ECF"}, {"IE", "NFP"}, {"CNPJ", "NF"}};
  for (const auto& [chave, tipo] : chaves)
    if (!s.Primeira({chave}).value_or(QString()).isEmpty()) return QString::fromLatin1(tipo);
  return QString();
}

void LerReferencias(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto) {
  for (int n = 1; n <= MaximoDaLargura(3); ++n) {
    const SecaoIni s{ini, Numerada(QStringLiteral("NFref"), n, 3)};
    QString tipo = s.Primeira({"Tipo"}).value_or(QStringLiteral("FIM"));
    if (tipo.isEmpty() || tipo == QLatin1String("FIM")) {
      tipo = TipoInferido(s);
      if (tipo.isEmpty()) break;
    } else {
      tipo = tipo.toUpper();
    }
    R& ref = nfe.Ide.NFref.New();
    if (const auto* campos = CamposDoTipoLido(tipo)) LerCampos(s, *campos, ref, contexto);
  }
}

void GerarReferencias(ini::IniAbstrato& ini, const TNFe& nfe) {
  int n = 0;
  for (const R& ref : nfe.Ide.NFref) {
    const QString secao = Numerada(QStringLiteral("NFRef"), ++n, 3);
    for (const TipoReferencia& tipo : TiposEscritos()) {
      if (!tipo.escreverSe(ref)) continue;
      ini.WriteString(secao, QStringLiteral("Tipo"), QString::fromLatin1(tipo.tipoEscrito));
      EscreverCampos(ini, secao, tipo.campos, ref);
      break;
    }
  }
}

// ------------------------------------------------------------ downloaders

void LerAutorizados(const ini::IniAbstrato& ini, TNFe& nfe) {
  const auto documento = [&ini](int n, int largura) {
    return dfe::ApenasDigitos(SecaoIni{ini, Numerada(QStringLiteral("autXML"), n, largura)}
                                  .Primeira({"CNPJ", "CPF", "CNPJCPF"})
                                  .value_or(QString()));
  };
  for (int n = 1; n <= MaximoDaLargura(3); ++n) {
    QString doc = documento(n, 3);
    if (doc.isEmpty() && n <= MaximoDaLargura(2)) doc = documento(n, 2);
    if (doc.isEmpty()) break;
    nfe.autXML.New().CNPJCPF = doc;
  }
}

void GerarAutorizados(ini::IniAbstrato& ini, const TNFe& nfe) {
  int n = 0;
  for (const TautXMLCollectionItem& a : nfe.autXML)
    ini.WriteString(Numerada(QStringLiteral("autXML"), ++n, 2), QStringLiteral("CNPJCPF"), a.CNPJCPF);
}

// ------------------------------------------------------------ the two operations

void LerCabecalho(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto) {
  LerCampos(SecaoIni{ini, QStringLiteral("infNFe")}, CamposInfNFe(), nfe.infNFe, contexto);
  LerCampos(SecaoIni{ini, SecaoPar(ini, QStringLiteral("Identificacao"), QStringLiteral("ide"))}, CamposIde(), nfe.Ide,
            contexto);
  LerReferencias(ini, nfe, contexto);

  const SecaoIni emitente{ini, SecaoPar(ini, QStringLiteral("Emitente"), QStringLiteral("emit"))};
  LerCampos(emitente, CamposEmitente(), nfe.Emit, contexto);
  LerCampos(emitente, CamposEndereco(), nfe.Emit.EnderEmit, contexto);
  LerCampos(emitente, CamposEmitenteIde(), nfe, contexto);
  if (nfe.Ide.cMunFG == 0) LerCampos(emitente, CamposEmitenteMunFG(), nfe, contexto);

  const SecaoIni avulsa{ini, QStringLiteral("Avulsa")};
  if (!avulsa.Primeira({"CNPJ"}).value_or(QString()).isEmpty()) LerCampos(avulsa, CamposAvulsa(), nfe.Avulsa, contexto);

  const SecaoIni dest{ini, SecaoPar(ini, QStringLiteral("Destinatario"), QStringLiteral("dest"))};
  LerCampos(dest, CamposDestinatario(), nfe.Dest, contexto);
  LerCampos(dest, CamposEndereco(), nfe.Dest.EnderDest, contexto);

  for (auto [nome, local] : {std::pair{"Retirada", &nfe.Retirada}, std::pair{"Entrega", &nfe.Entrega}}) {
    const SecaoIni s{ini, QString::fromLatin1(nome)};
    if (!s.Primeira({"CNPJ", "CPF", "CNPJCPF"}).value_or(QString()).isEmpty()) LerCampos(s, CamposLocal(), *local, contexto);
  }
  LerAutorizados(ini, nfe);
}

// Every list against its numbering, before anything is written.
void ConferirListas(const TNFe& nfe) {
  ConferirTamanhoLista(QStringLiteral("NFref"), nfe.Ide.NFref.Count(), 3);
  ConferirTamanhoLista(QStringLiteral("autXML"), nfe.autXML.Count(), 2);
  ConferirListasItensIni(nfe);
  ConferirListasFinaisIni(nfe);
}

// A value as one line the reader gives back unchanged. The reader decodes
// every "\x" followed by two characters, so a backslash before an x is
// written as its own escape; and a line break would end the value and let
// the rest of it pose as keys or sections of their own, so each becomes a blank.
QString ValorIni(QString v) {
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  v.replace(quebra, QStringLiteral(" "));
  QString r;
  r.reserve(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    const bool escape = v[i] == QLatin1Char('\\') && i + 1 < v.size() && (v[i + 1] == QLatin1Char('x') || v[i + 1] == QLatin1Char('X'));
    r += escape ? QStringLiteral("\\x5C") : QString(v[i]);
  }
  return r;
}

// Each section as its [Name] line and its key=value lines, CR LF after
// every line and no empty line anywhere.
QString TextoDoIni(const ini::IniMemoria& ini) {
  QString texto;
  for (const QString& secao : ini.ReadSections()) {
    texto += QLatin1Char('[') + secao + QStringLiteral("]\r\n");
    for (const QString& chave : ini.ReadSection(secao))
      texto += chave + QLatin1Char('=') + ValorIni(ini.ReadString(secao, chave, QString())) + QStringLiteral("\r\n");
    texto += QStringLiteral("\r\n");
  }
  return texto.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
}

}  // namespace

bool LerNFeIni(NotaFiscal& nota, const QString& AIniString) {
  ini::IniMemoria ini;
  dfe::CarregarIni(AIniString, ini);
  const ContextoIni contexto{nota.Configuracoes()};
  TNFe& nfe = nota.NFe();
  LerCabecalho(ini, nfe, contexto);
  LerItensIni(ini, nfe, contexto);
  LerGruposFinaisIni(ini, nfe, contexto);
  nota.GerarXML();
  return true;
}

QString GerarNFeIni(const NotaFiscal& nota) {
  const TNFe& nfe = nota.NFe();
  if (!dfe::ValidarChaveAcesso(dfe::ApenasDigitos(nfe.infNFe.ID)))
    throw EVUVeNFeException(ModeloDFToPrefixo(nota.Configuracoes().Geral().ModeloDF()) +
                            QStringLiteral(" Inconsistente para gerar INI. Chave Inválida."));
  ConferirListas(nfe);

  ini::IniMemoria ini;
  EscreverCampos(ini, QStringLiteral("infNFe"), CamposInfNFe(), nfe.infNFe);
  EscreverCampos(ini, QStringLiteral("Identificacao"), CamposIde(), nfe.Ide);
  GerarReferencias(ini, nfe);
  EscreverCampos(ini, QStringLiteral("Emitente"), CamposEmitente(), nfe.Emit);
  EscreverCampos(ini, QStringLiteral("Emitente"), CamposEndereco(), nfe.Emit.EnderEmit);
  if (!nfe.Avulsa.CNPJ.isEmpty()) EscreverCampos(ini, QStringLiteral("Avulsa"), CamposAvulsa(), nfe.Avulsa);
  EscreverCampos(ini, QStringLiteral("Destinatario"), CamposDestinatario(), nfe.Dest);
  EscreverCampos(ini, QStringLiteral("Destinatario"), CamposEndereco(), nfe.Dest.EnderDest);
  if (!nfe.Retirada.CNPJCPF.isEmpty()) EscreverCampos(ini, QStringLiteral("Retirada"), CamposLocal(), nfe.Retirada);
  if (!nfe.Entrega.CNPJCPF.isEmpty()) EscreverCampos(ini, QStringLiteral("Entrega"), CamposLocal(), nfe.Entrega);
  GerarItensIni(ini, nfe);
  GerarTotaisETransporteIni(ini, nfe);
  GerarAutorizados(ini, nfe);
  GerarGruposFinaisIni(ini, nfe);
  return TextoDoIni(ini);
}

void InstalarFormularioIniNFe() {
  DefinirFormularioIniNFe({[](NotaFiscal& nota, const QString& texto) { return LerNFeIni(nota, texto); },
                           [](NotaFiscal& nota) { return GerarNFeIni(nota); }});
}

}  // namespace vvnNFe
