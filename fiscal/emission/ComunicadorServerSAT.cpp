#include "fiscal/emission/ComunicadorServerSAT.h"

#include <QFile>
#include <exception>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/DocumentosSAT.h"
#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "printing/ImpressoraPOS.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace {

FabricaExtratoCFe& fabricaRelatorio() {
  static FabricaExtratoCFe f;
  return f;
}
FabricaExtratoCFePOS& fabricaPOS() {
  static FabricaExtratoCFePOS f;
  return f;
}

const QString kErroDesconhecido = QStringLiteral("Erro desconhecido (Erro na função)");

QString impressoraCaixa() { return LerConfiguracaoTexto(QStringLiteral("CAMIMPCAIXA"), QString(), QString()); }

std::string s(const QString& t) { return t.toStdString(); }

// Writes the text whole or raises.
void gravarTexto(const QString& arquivo, const QString& texto) {
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(arquivo).toStdString());
}

// The receipt was not printed: the document stands, the message says so.
QString comFalhaImpressao(const QString& mensagem, const QString& erro) {
  return mensagem + QStringLiteral("\r\nNão foi possível imprimir o extrato: ") + erro;
}

// What every builder does with its request: the values the caller sees when
// a step raises, the request sent, and the answer read back (null and
// non-numbers give 0).
JsonSAT enviar(int operacao, const JsonSAT& pedido, int& numeroSessao, int& codigoRetorno, QString& Mensagem,
               QString& Chave, QString& serieSAT) {
  Mensagem = kErroDesconhecido;
  codigoRetorno = -1;
  const JsonSAT r = TNotaFiscal::Transmitir(operacao, pedido);
  numeroSessao = TNotaFiscal::LerInteiro(r, "numeroSessao");
  codigoRetorno = TNotaFiscal::LerInteiro(r, "codigoDeRetorno");
  Mensagem = TNotaFiscal::LerValor(r, "mensagem");
  Chave = TNotaFiscal::LerValor(r, "Chave");
  serieSAT = TNotaFiscal::LerValor(r, "serieSAT");
  return r;
}

// Removes the work file whatever happens after it was written.
struct ArquivoTemporario {
  QString nome;
  ~ArquivoTemporario() { QFile::remove(nome); }
};

}  // namespace

void DefinirExtratosCFe(FabricaExtratoCFe relatorio, FabricaExtratoCFePOS pos) {
  fabricaRelatorio() = std::move(relatorio);
  fabricaPOS() = std::move(pos);
}

QString MensagemImpressoraCaixaIndisponivel() {
  return QStringLiteral(
      "Não foi possível iniciar a impressora! Verifique as configurações, se a impressora está ligada e devidaemente "
      "conectada.");
}

JsonSAT NumeroJsonSAT(Currency valor) {
  const std::int64_t bruto = valor.Bruto();
  if (bruto % Currency::Escala == 0) return JsonSAT(bruto / Currency::Escala);
  return JsonSAT(static_cast<double>(bruto) / static_cast<double>(Currency::Escala));
}

// ================================================================= the sale

AutorizarCFe::AutorizarCFe() : FVuveSAT(std::make_unique<vvnSAT::TVUVeSAT>()) {
  if (fabricaRelatorio()) FExtrato = fabricaRelatorio()();
  PrepararImpressao();
}

AutorizarCFe::~AutorizarCFe() {
  if (FVuveSAT) FVuveSAT->setExtrato(nullptr);
}

bool AutorizarCFe::addGeral(int numCaixa, const QString& ambiente_, const QString& infAdic) {
  numeroCaixa = numCaixa;
  ambiente = ambiente_;
  infAdicCFe = infAdic;
  return true;
}

bool AutorizarCFe::addDestinatario(const QString& cpfCnpj, const QString& nome) {
  dest_CNPJCPF = cpfCnpj;
  dest_Nome = nome;
  return true;
}

bool AutorizarCFe::addEmitente(const QString& cpfCnpj, const QString& inscEstadual, const QString& inscMunicipal,
                               int regimeTrib) {
  emit_CNPJ = cpfCnpj;
  emit_InscEst = inscEstadual;
  emit_InscMun = inscMunicipal;
  emit_RegTrib = regimeTrib;
  return true;
}

bool AutorizarCFe::addLocalEntrega(const QString& logradouro_, const QString& numero_, const QString& complemento_,
                                   const QString& bairro_, const QString& municipio_, const QString& estado_) {
  const bool completo = !logradouro_.trimmed().isEmpty() && !numero_.trimmed().isEmpty() &&
                        !bairro_.trimmed().isEmpty() && !municipio_.trimmed().isEmpty() &&
                        !estado_.trimmed().isEmpty();
  logradouro = completo ? logradouro_ : QString();
  numero = completo ? numero_ : QString();
  complemento = completo ? complemento_ : QString();
  bairro = completo ? bairro_ : QString();
  municipio = completo ? municipio_ : QString();
  estado = completo ? estado_ : QString();
  return true;
}

bool AutorizarCFe::addProduto(const ProdutoCFe& produto) {
  aProdutos.push_back(produto);
  return true;
}

bool AutorizarCFe::addTotais(Currency descSubtotal_, Currency acrescSubtotal_, Currency vLei12741_,
                             Currency totalVenda_) {
  descSubtotal = descSubtotal_;
  acrescSubtotal = acrescSubtotal_;
  vLei12741 = vLei12741_;
  totalVenda = totalVenda_;
  return true;
}

bool AutorizarCFe::addFormasPagto(int formaPagto, Currency valor, int admCartao) {
  aPagto.push_back({formaPagto, valor, admCartao});
  return true;
}

void AutorizarCFe::clear() {
  imprimirNota = true;
  numeroCaixa = 0;
  ambiente = QStringLiteral("H");
  emit_RegTrib = 1;
  infAdicCFe.clear();
  emit_CNPJ.clear();
  emit_InscMun.clear();
  emit_InscEst.clear();
  dest_CNPJCPF.clear();
  dest_Nome.clear();
  logradouro.clear();
  numero.clear();
  complemento.clear();
  bairro.clear();
  municipio.clear();
  estado.clear();
  tipo_fiscal.clear();
  descSubtotal = acrescSubtotal = vLei12741 = totalVenda = Currency();
  aProdutos.clear();
  aPagto.clear();
}

void AutorizarCFe::gerarJson() {
  JsonSAT j = JsonSAT::object();
  auto texto = [&j](const char* campo, const QString& valor) {
    if (!valor.isEmpty()) j[campo] = s(valor);
  };
  auto positivo = [](JsonSAT& alvo, const char* campo, Currency valor) {
    if (valor > Currency()) alvo[campo] = NumeroJsonSAT(valor);
  };
  j["NumeroCaixa"] = numeroCaixa;
  j["Ambiente"] = s(ambiente);
  texto("InfAdicCFe", infAdicCFe);
  texto("Dest_CNPJCPF", dest_CNPJCPF);
  texto("Dest_Nome", dest_Nome);
  j["Emit_CNPJ"] = s(emit_CNPJ);
  texto("Emit_InscMun", emit_InscMun);
  j["Emit_InscEst"] = s(emit_InscEst);
  j["Emit_RegTrib"] = emit_RegTrib;
  texto("Logradouro", logradouro);
  texto("Numero", numero);
  texto("Complemento", complemento);
  texto("Bairro", bairro);
  texto("Municipio", municipio);
  texto("Estado", estado);
  positivo(j, "DescSubtotal", descSubtotal);
  positivo(j, "AcrescSubtotal", acrescSubtotal);
  positivo(j, "vLei12741", vLei12741);
  j["totCFe"] = NumeroJsonSAT(totalVenda);

  JsonSAT produtos = JsonSAT::array();
  for (const ProdutoCFe& p : aProdutos) {
    JsonSAT o = JsonSAT::object();
    auto t = [&o](const char* campo, const QString& valor) {
      if (!valor.isEmpty()) o[campo] = s(valor);
    };
    auto n = [&o, &positivo](const char* campo, Currency valor) { positivo(o, campo, valor); };
    o["Prod_Codigo"] = s(p.codigo);
    t("Prod_EAN", p.EAN);
    o["Prod_Descricao"] = s(p.descricao);
    o["Prod_NCM"] = s(p.NCM);
    o["Prod_CFOP"] = s(p.CFOP);
    o["Prod_Unidade"] = s(p.unidade);
    o["Prod_Quantidade"] = NumeroJsonSAT(p.quantidade);
    o["Prod_Unitario"] = NumeroJsonSAT(p.unitario);
    o["Prod_ArredTrunc"] = s(p.arredTrunc);
    n("Prod_Descto", p.descto);
    n("Prod_Outros", p.outros);
    n("Prod_Trib12741", p.vTrib12741);
    t("Prod_InfAdic", p.infAdic);
    o["ICMS_Origem"] = s(p.ICMS_Origem);
    o["ICMS_CSTCSOSN"] = s(p.ICMS_CSTCSOSN);
    n("ICMS_Perc", p.ICMS_Perc);
    n("ICMS_Valor", p.ICMS_Valor);
    o["PIS_CST"] = s(p.PIS_CST);
    n("PIS_vBC", p.PIS_vBC);
    n("PIS_Perc", p.PIS_Perc);
    n("PIS_Valor", p.PIS_Valor);
    n("PIS_qBC", p.PIS_qBC);
    n("PIS_vAliqProd", p.PIS_vAliqProd);
    n("PISST_vBC", p.PISST_vBC);
    n("PISST_Perc", p.PISST_Perc);
    n("PISST_Valor", p.PISST_Valor);
    n("PISST_qBC", p.PISST_qBC);
    n("PISST_vAliqProd", p.PISST_vAliqProd);
    o["COFINS_CST"] = s(p.COFINS_CST);
    n("COFINS_vBC", p.COFINS_vBC);
    n("COFINS_Perc", p.COFINS_Perc);
    n("COFINS_Valor", p.COFINS_Valor);
    n("COFINS_qBC", p.COFINS_qBC);
    n("COFINS_vBCProd", p.COFINS_vBCProd);
    n("COFINS_vAliqProd", p.COFINS_vAliqProd);
    n("COFINSST_vBC", p.COFINSST_vBC);
    n("COFINSST_Perc", p.COFINSST_Perc);
    n("COFINSST_Valor", p.COFINSST_Valor);
    n("COFINSST_qBC", p.COFINSST_qBC);
    n("COFINSST_vAliqProd", p.COFINSST_vAliqProd);
    o["codigo_anp"] = s(p.codigo_anp);
    produtos.push_back(std::move(o));
  }
  j["SecProdutos"] = std::move(produtos);

  JsonSAT pagamentos = JsonSAT::array();
  for (const PagamentoCFe& p : aPagto) {
    JsonSAT o = JsonSAT::object();
    o["formaPagto"] = p.formaPagto;
    o["valor"] = NumeroJsonSAT(p.valor);
    o["admCartao"] = p.admCartao;
    pagamentos.push_back(std::move(o));
  }
  j["SecFormasPagtos"] = std::move(pagamentos);
  objJson = std::move(j);
}

void AjustarMargensExtratoCFe(vvnSAT::TVUVeSATExtratoClass& extrato) {
  extrato.MargemSuperior = 2;
  extrato.MargemInferior = 20;
  extrato.MargemEsquerda = 0;
  extrato.MargemDireita = 2;
}

void AjustarExtratoCFeVenda(vvnSAT::TVUVeSATExtratoClass& extrato) {
  AjustarMargensExtratoCFe(extrato);
  extrato.ImprimeQRCode = true;
  extrato.MsgAppQRCode.clear();
  extrato.Site = Projeto.sSiteDevSistema;
  extrato.Sistema = Projeto.sInfoDevSistema1;
  extrato.Impressora = impressoraCaixa();
}

void AutorizarCFe::PrepararImpressao() {
  if (!FExtrato) return;
  FVuveSAT->setExtrato(FExtrato.get());
  AjustarExtratoCFeVenda(*FExtrato);
  FExtrato->MostraPreview = false;
  FExtrato->MostraSetup = false;
}

bool AutorizarCFe::transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave,
                              QString& serieSAT, int& numCFe, QDateTime& DataHoraEmissao_, QString& XML,
                              QString& tipo_fiscal_) {
  gerarJson();
  const JsonSAT resposta = enviar(opAutorizar, objJson, numeroSessao, codigoRetorno, Mensagem, Chave, serieSAT);
  tipo_fiscal_ = TNotaFiscal::LerValor(resposta, "tipo_fiscal");
  tipo_fiscal = tipo_fiscal_;
  if (codigoRetorno != 6000) return false;

  const QString programa = PastaProgramaSAT();
  const QString xml = TNotaFiscal::LerValor(resposta, "XML");
  ArquivoTemporario arquivoChave{programa + Chave + QStringLiteral(".xml")};
  gravarTexto(arquivoChave.nome, xml);
  gravarTexto(programa + QStringLiteral("SAT.XML"), xml);  // the closing's generator reads it
  XML = xml;
  FVuveSAT->CFe.LoadFromFile(arquivoChave.nome);
  numCFe = FVuveSAT->CFe.ide.nCFe;
  DataHoraEmissao_ = QDateTime(FVuveSAT->CFe.ide.dhEmi.Data(), FVuveSAT->CFe.ide.dhEmi.Hora());
  // The device holds the sale now: a receipt that does not print must not
  // make the caller undo it.
  try {
    if (FExtrato) FExtrato->Impressora = impressoraCaixa();
    PrepararImpressao();
    if (imprimirNota) FVuveSAT->ImprimirExtrato();
  } catch (const std::exception& e) {
    Mensagem = comFalhaImpressao(Mensagem, TextoErroSAT(e));
  }
  return true;
}

// ================================================================= the cancellation

CancelarCFe::CancelarCFe() : FVuveSAT(std::make_unique<vvnSAT::TVUVeSAT>()) {}

CancelarCFe::~CancelarCFe() {
  if (FVuveSAT) FVuveSAT->setExtrato(nullptr);
}

bool CancelarCFe::addGeral(int numCaixa, const QString& ambiente, const QString& Emit_CNPJ_,
                           const QDateTime& DataHoraEmissao_, const QString& ChaveAut_, const QString& Dest_CNPJCPF_) {
  NumeroCaixa = numCaixa;
  Ambiente = ambiente;
  Emit_CNPJ = Emit_CNPJ_;
  DataHoraEmissao = DataHoraEmissao_.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  ChaveAut = ChaveAut_;
  if (!Dest_CNPJCPF_.isEmpty()) Dest_CNPJCPF = Dest_CNPJCPF_;
  return true;
}

void CancelarCFe::clear() {
  Ambiente = QStringLiteral("H");
  NumeroCaixa = 0;
  DataHoraEmissao = app::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  Emit_CNPJ.clear();
  ChaveAut.clear();
  Dest_CNPJCPF.clear();
}

void CancelarCFe::gerarJson() {
  JsonSAT j = JsonSAT::object();
  j["Ambiente"] = s(Ambiente);
  j["NumeroCaixa"] = NumeroCaixa;
  j["Emit_CNPJ"] = s(Emit_CNPJ);
  j["DataHoraEmissao"] = s(DataHoraEmissao);
  j["ChaveAut"] = s(ChaveAut);
  j["Dest_CNPJCPF"] = s(Dest_CNPJCPF);
  objJson = std::move(j);
}

bool CancelarCFe::transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave,
                             QString& serieSAT) {
  gerarJson();
  XML.clear();
  const JsonSAT resposta = enviar(opCancelar, objJson, numeroSessao, codigoRetorno, Mensagem, Chave, serieSAT);
  if (codigoRetorno != 7000) return false;

  XML = TNotaFiscal::LerValor(resposta, "XML");
  ArquivoTemporario arquivoChave{PastaProgramaSAT() + Chave + QStringLiteral(".xml")};
  gravarTexto(arquivoChave.nome, XML);
  // The device cancelled: a receipt that does not print must not hide it.
  try {
    const QString venda = TNotaFiscal::LerValor(resposta, "XML_Aut");
    if (!venda.isEmpty()) FVuveSAT->CFe.SetXMLString(venda.toUtf8());
    if (vvnSAT::TDocumentoCancelamentoSAT* canc = FVuveSAT->Cancelamento()) {
      QFile f(arquivoChave.nome);
      if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\"").arg(arquivoChave.nome).toStdString());
      canc->SetXMLString(f.readAll());
    }
    SessaoImpressao sessao(QStringLiteral("CAIXA"));
    if (!sessao.Configurada()) frmmenu().MostrarMensagem(MensagemImpressoraCaixaIndisponivel());
    if (fabricaPOS()) FExtratoPOS = fabricaPOS()(sessao.Impressora());
    if (FExtratoPOS) {
      FVuveSAT->setExtrato(FExtratoPOS.get());
      FExtratoPOS->ImprimeQRCode = true;
      FExtratoPOS->ImprimeEmUmaLinha = true;
    }
    FVuveSAT->ImprimirExtratoCancelamento();
  } catch (const std::exception& e) {
    Mensagem = comFalhaImpressao(Mensagem, TextoErroSAT(e));
  }
  return true;
}

// ================================================================= the session query

ConsultarCFe::ConsultarCFe() = default;

bool ConsultarCFe::addGeral(const QString& ambiente, int numSessao_) {
  Ambiente = ambiente;
  numSessao = numSessao_;
  return false;
}

void ConsultarCFe::clear() {
  Ambiente = QStringLiteral("H");
  numSessao = 0;
}

void ConsultarCFe::gerarJson() {
  JsonSAT j = JsonSAT::object();
  j["Ambiente"] = s(Ambiente);
  j["numSessao"] = numSessao;
  objJson = std::move(j);
}

bool ConsultarCFe::transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave,
                              QString& serieSAT) {
  gerarJson();
  const JsonSAT resposta = enviar(opConsultar, objJson, numeroSessao, codigoRetorno, Mensagem, Chave, serieSAT);
  return true;
}
