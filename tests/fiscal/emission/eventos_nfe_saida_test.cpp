// What the outgoing NF-e form does around an authorised invoice, against the
// SEFAZ stand-in over HTTPS and the real server: the cancellation (event
// filed by month, state, event id, stock returned by purpose in one
// transaction with the state), the correction letter (its sequence and
// text), the e-mail of DANFE and XML, and the stock posting itself.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <vector>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "SefazTeste.h"
#include "fiscal/emission/EnvioNFeSaida.h"
#include "fiscal/emission/EventosNFeSaida.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/NFeSaida.h"
#include "fiscal/emission/nota_saida_apoio.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/apoio_nfe_https.h"
#include "platform/app/Timers.h"
#include "platform/report/Saidas.h"
#include "shell/Permissoes.h"
#include "shell/forms/FormFactory.h"

namespace {

using namespace kvtest;
using nfesaida::AcaoNFe;

const QString kMsgCancelada = QStringLiteral("Esta nota já foi cancelada!");

// Answers the justification prompt with a text and keeps what it showed.
class Justificativa {
 public:
  // The script answers when the modal memo opens, so the object has to be alive before the action
  // under test is called. The lambda holds this, so the object must also stay where it was built.
  // Returning the form's Tag hands back whatever btConfirmaClick left there as the dialog's
  // result.
  explicit Justificativa(const QString& texto)
      : modal_(ModalScript::of<TfrmMemo>([this, texto](TfrmMemo& m) {
          titulos << m.windowTitle();
          m.Memo1->setPlainText(texto);
          m.btConfirmaClick();
          return m.Tag;
        })) {}
  QStringList titulos;

 private:
  std::unique_ptr<ModalScript> modal_;
};

// Every report job that reaches a printer queue.
class FilaCaptura {
 public:
  // Installing the hook returns the previous one, which the destructor puts back before the
  // members go. The vector is declared ahead of anterior_, so it already exists when the hook
  // starts pointing at this object.
  FilaCaptura()
      : anterior_(rpt::DefinirImpressaoRelatorio(
            [this](const rpt::TRLDocumento&, const rpt::TRLTrabalhoImpressao& t) { trabalhos.push_back(t.titulo); })) {}
  ~FilaCaptura() { rpt::DefinirImpressaoRelatorio(std::move(anterior_)); }
  std::vector<QString> trabalhos;

 private:
  rpt::ImpressaoRelatorio anterior_;
};

class EventosNFeSaidaTest : public DbTest {
 protected:
  void SetUp() override {
    ensureQApplication();
    DbTest::SetUp();
    PrepararDadosNotaSaida();
    PrepararNotaInterestadual();
    PrepararEmpresaEnvioNFe();
    // A fixed date makes the month folder predictable: the tests look for files under 202612 by
    // name.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    // Replaces the waits between attempts with nothing, so polling the authority costs no real
    // time. TearDown has to undo this and the clock, since both are set through app and not on the
    // fixture.
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
    sefaz.evento("/sp/NFeRecepcaoEvento4");
    tabela = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")),
                                       sefaz.endereco());
    // The component as the form's set-up leaves it, its folders under the program folder.
    ConfigurarComponenteHttps(nfe.NFe(), false, tabela, pasta);
    // The event folder set here is separate from the two given below. A registered event is
    // expected to end in the cancellation or correction folder and to be gone from NFeEvento.
    AplicarArquivosTerminal(nfe.NFe().Configuracoes().Arquivos(),
                            {pasta.filePath(QStringLiteral("logs")), pastaSchemasNFe(),
                             PastaNFe(QStringLiteral("NFeVenda")), PastaNFe(QStringLiteral("NFeInutilizacao")),
                             PastaNFe(QStringLiteral("NFeEvento"))});
    nfe.path_cancelamento = PastaNFe(QStringLiteral("NFeCancelamento"));
    nfe.path_correcao = PastaNFe(QStringLiteral("NFeCorrecao"));
    nfe.DANFe().MostraPreview = false;
    ExecutaSQLTexto(QStringLiteral("update clientes set email = 'compras@cliente.com.br' where cli_001 = 502;"));
  }
  void TearDown() override {
    app::resetEspera();
    app::setClock({});
    DbTest::TearDown();
  }

  // The defaults describe an action that may proceed: configuration accepted and the fixture's
  // invoice selected. The guard tests replace one or the other, with an id of 0 standing for no
  // selected row.
  AcaoNFe acao(bool configOk = true, int idNota = kNota) { return AcaoNFe{nullptr, nfe, conn(), configOk, idNota}; }

  // The send as the form makes it; the stock leaves through the real posting.
  static OpcoesEnvioNFeSaida opcoesEnvio() {
    // Stock posting is passed in as a function, so the send uses the same LancarEstoqueNFeSaida
    // that the stock test calls directly. Printing is off to keep the send out of the print count:
    // the cancellation test expects exactly one job and the correction test exactly two.
    OpcoesEnvioNFeSaida o;
    o.idEmpresa = 1;
    o.iAmbiente = 1;
    o.verProc = QStringLiteral("1.0.0.0");
    o.imprimir = false;
    o.lancarEstoque = nfesaida::LancarEstoqueNFeSaida;
    return o;
  }
  // Sends the invoice. The archive holds the document under its month of emission.
  void autorizar() {
    // Accepts whatever dialogs the send shows and quotes their texts if it fails. A failed ASSERT
    // leaves this helper but not the calling test, so a failure here can be followed by others in
    // the caller.
    ScriptedDialogs d;
    d.allowAll();
    ASSERT_TRUE(EnviarNFeSaida(nfe.NFe(), conn(), kNota, opcoesEnvio())) << d.texts().join(QLatin1Char('|')).toStdString();
    ExecutaSQLTexto(QStringLiteral("update nota_saida set data_emissao = date '2026-12-19' where id_nota_saida = 7001;"));
  }
  // Reads the access key from the row, so it reflects what the send or the cancellation stored
  // there and is of use once the invoice has been sent.
  QString chave() {
    QString c;
    BuscarTexto(c, QStringLiteral("select chave_autorizacao from nota_saida where id_nota_saida = 7001"));
    return c;
  }
  // Path of the invoice's XML in the sales archive. It is built from the stored key, so the
  // invoice must have been sent first, and the month part matches both the fixed clock and the
  // date autorizar() writes to the row.
  QString arquivoNaoArquivado() {
    return PastaNFe(QStringLiteral("NFeVenda")) + QStringLiteral("202612/") + chave() + QStringLiteral("-nfe.xml");
  }
  double estoque() {
    return Decimal(QStringLiteral("select quantidade from setor_estoque_material where id_material = 901 and id_setor = 1"));
  }
  // One line per history row, such as "SAIDA NFE 2". Descending type puts SAIDA before ENTRADA and
  // quantity sorts within each, so the expected lists do not depend on the order of insertion.
  QStringList historico() {
    QStringList l;
    auto q = AbrirConsulta(QStringLiteral("select tipo || ' ' || modulo || ' ' || qtde from historico_estoque"
                                          " where id_produto = 901 order by tipo desc, qtde"),
                           {});
    for (q->First(); !q->Eof(); q->Next()) l << q->Fields(0).AsString();
    return l;
  }
  // Lists files one folder deep as "202612/name". A file lying directly in the base folder is not
  // listed, so a wrongly filed event shows up as a missing entry. QDir sorts by name, which lets
  // the correction test rely on sequence 01 coming before 02.
  QStringList arquivosSob(const QString& pastaNFe) {
    QStringList r;
    QDir base(PastaNFe(pastaNFe));
    for (const QString& sub : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      for (const QString& f : QDir(base.filePath(sub)).entryList(QDir::Files)) r << sub + QLatin1Char('/') + f;
    return r;
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  TNFeSaida nfe;
  FilaCaptura fila;  // the printouts never reach a printer
};

// ---------------------------------------------------------------- cancellation

TEST_F(EventosNFeSaidaTest, ARegisteredCancellationIsFiledRecordedPrintedAndReturnsTheStock) {
  autorizar();
  // The invoice has two items of product 901, with quantities 2 and 1, so 37 - 3 = 34.
  ASSERT_EQ(estoque(), 34);  // 2 + 1 left on the authorisation
  const QString c = chave();
  Justificativa j(QStringLiteral("   Cliente desisti   "));  // 15 characters once trimmed
  ScriptedDialogs d;
  nfesaida::CancelarNFeSaida(acao());
  EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Justificativa para cancelamento de Nota de Saída")});

  const QByteArray pedido = sefaz.ultimoEvento();
  EXPECT_TRUE(pedido.contains("<tpEvento>110111</tpEvento>")) << pedido.toStdString();
  EXPECT_TRUE(pedido.contains(("<chNFe>" + c + "</chNFe>").toUtf8()));
  EXPECT_TRUE(pedido.contains("<xJust>Cliente desisti</xJust>"));
  EXPECT_TRUE(pedido.contains("<nProt>"));

  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 2);
  QString evento;
  BuscarTexto(evento, QStringLiteral("select chave_cancelamento from nota_saida where id_nota_saida = 7001"));
  // The stored event id is the type 110111, the 44-digit key and the two-digit sequence 01. The
  // same string names the filed XML, so the row leads to its file.
  EXPECT_EQ(evento, QStringLiteral("110111") + c + QStringLiteral("01"));
  const QStringList filed = arquivosSob(QStringLiteral("NFeCancelamento"));
  EXPECT_EQ(filed, QStringList{QStringLiteral("202612/") + evento + QStringLiteral("-procEventoNFe.xml")});
  EXPECT_TRUE(arquivosSob(QStringLiteral("NFeEvento")).isEmpty());  // moved, not copied
  EXPECT_EQ(fila.trabalhos.size(), 1u);

  // Both items come back, 34 + 2 + 1 = 37. The history keeps the exits and adds entries of the
  // same quantities, so the reversal is a new movement and not a deletion.
  EXPECT_EQ(estoque(), 37);
  EXPECT_EQ(historico(), (QStringList{QStringLiteral("SAIDA NFE 1"), QStringLiteral("SAIDA NFE 2"),
                                      QStringLiteral("ENTRADA NFE 1"), QStringLiteral("ENTRADA NFE 2")}));
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from movimentoestoque where id_material = 901 and"
                                   " observacao = 'Nota: 7001' and tipo_movimento = 'E' and id_setor = 1")),
            2);

  // once cancelled, a second attempt says so and sends nothing
  sefaz.cenarioEvento({});
  // The state is now 2, and that alone brings the refusal. No justification is scripted here
  // because the message must come before the prompt.
  ScriptedDialogs de_novo;
  de_novo.expectMessage(QStringLiteral("Atenção"), kMsgCancelada);
  nfesaida::CancelarNFeSaida(acao());
}

struct CasoFinalidade {
  int finalidade;
  const char* historico;  // the history line of the cancellation; nullptr: no movement
  double estoque;         // after the cancellation, from 37
};
void PrintTo(const CasoFinalidade& c, std::ostream* os) { *os << "finalidade " << c.finalidade; }

// Runs the same cancellation for different values of finalidade, which decides whether the stock
// goes up, goes down or stays.
class CancelamentoPorFinalidade : public EventosNFeSaidaTest, public ::testing::WithParamInterface<CasoFinalidade> {};

TEST_P(CancelamentoPorFinalidade, TheStockMovesOnlyForNormalExitsAndEntries) {
  autorizar();
  // The invoice is authorised as usual and its purpose is changed afterwards. The authorisation
  // has already moved stock, so the quantity is put back to 37 and both movement tables are
  // emptied; what is found later comes from the cancellation alone.
  ExecutaSQLTexto(QStringLiteral("update nota_saida set finalidade = %1 where id_nota_saida = 7001;"
                                 "update setor_estoque_material set quantidade = 37 where id_material = 901;"
                                 "delete from historico_estoque; delete from movimentoestoque;")
                      .arg(GetParam().finalidade));
  Justificativa j(QStringLiteral("Nota emitida com dados errados"));
  ScriptedDialogs d;
  nfesaida::CancelarNFeSaida(acao());
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 2);
  // With 3 units on the invoice, purpose 0 gives 37 + 3 = 40, purpose 8 gives 37 - 3 = 34, and
  // purposes 3, 7 and 9 leave 37.
  EXPECT_EQ(estoque(), GetParam().estoque);
  // Either both items leave a history line of the same type or none does. The state is 2 in every
  // case, so a purpose without stock movement still cancels.
  if (GetParam().historico)
    EXPECT_EQ(historico(), (QStringList{QString::fromUtf8(GetParam().historico) + QStringLiteral(" NFE 1"),
                                        QString::fromUtf8(GetParam().historico) + QStringLiteral(" NFE 2")}));
  else
    EXPECT_TRUE(historico().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Finalidades, CancelamentoPorFinalidade,
                         ::testing::Values(CasoFinalidade{0, "ENTRADA", 40}, CasoFinalidade{8, "SAIDA", 34},
                                           CasoFinalidade{3, nullptr, 37}, CasoFinalidade{7, nullptr, 37},
                                           CasoFinalidade{9, nullptr, 37}));

TEST_F(EventosNFeSaidaTest, ARefusedCancellationShowsCodeAndReasonAndWritesNothing) {
  autorizar();
  SefazTeste::CenarioEvento recusa;
  recusa.cStatEventos = {573};
  sefaz.cenarioEvento(recusa);
  Justificativa j(QStringLiteral("Cliente desistiu da compra"));
  ScriptedDialogs d;
  // Two messages in this order: the authority's refusal with its code, then the general
  // cancellation error, whose detail is the text of the abort that stopped the operation.
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Código do erro: 573\n"));
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Erro ao cancelar NFe! Detalhes do erro:\nOperation aborted"));
  nfesaida::CancelarNFeSaida(acao());
  // 11 is the state the authorisation left. The event id must stay null too, or the row would name
  // an event that was never registered.
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001"
                                   " and chave_cancelamento is null")),
            1);
  EXPECT_EQ(estoque(), 34);
  EXPECT_TRUE(arquivosSob(QStringLiteral("NFeCancelamento")).isEmpty());
}

TEST_F(EventosNFeSaidaTest, AJustificationOneCharacterShortIsRefusedBeforeAnythingIsSent) {
  autorizar();
  // One character fewer than the 15 accepted in the first cancellation test, so the two together
  // fix the limit. The outer spaces would bring the length to 18, which shows that the count is
  // made after trimming.
  Justificativa j(QStringLiteral("  Cliente desist  "));  // 14 once trimmed
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário uma justificativa com  mais 15 caracteres!"));
  nfesaida::CancelarNFeSaida(acao());
  // The authorisation did send requests, so the check is on events and not on requests as a whole.
  EXPECT_TRUE(sefaz.ultimoEvento().isEmpty());
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
}

TEST_F(EventosNFeSaidaTest, AnInvoiceWhoseAnswerWasLostIsCancelledWhenTheAuthorityHoldsItAuthorised) {
  // Holding the answer makes the send fail on this side while the authority has the invoice. The
  // row keeps state 0 and no stock leaves.
  SefazTeste::CenarioLote perdida;
  perdida.segurar = true;
  sefaz.cenario(perdida);
  {
    ScriptedDialogs falha;
    falha.allowAll();
    ASSERT_FALSE(EnviarNFeSaida(nfe.NFe(), conn(), kNota, opcoesEnvio()));
  }
  // The normal answers must be back before the cancellation, which has to ask the authority about
  // the invoice.
  sefaz.cenario(SefazTeste::CenarioLote());
  ASSERT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 0);
  ASSERT_EQ(estoque(), 37);  // its exit was never posted

  Justificativa j(QStringLiteral("Venda desfeita com o cliente"));
  ScriptedDialogs d;
  // State 0 does not settle the matter by itself. The guard case with the same state, on an
  // invoice never sent, is refused without any request; here the authority confirms the
  // authorisation and the cancellation goes on.
  nfesaida::CancelarNFeSaida(acao());
  EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(sefaz.ultimoEvento().contains("<nProt>"));  // the protocol asked of the authority
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 2);
  EXPECT_EQ(chave().size(), 44);
  // Returning the items here would give 40, three units that never left.
  EXPECT_EQ(estoque(), 37);  // nothing to return
  EXPECT_TRUE(historico().isEmpty());
}

TEST_F(EventosNFeSaidaTest, AFailureAtTheStockStepLeavesStateKeyAndStockAsTheyWere) {
  autorizar();
  // The trigger makes any insert into the history fail, which breaks the local work after the
  // authority has already registered the event.
  ExecutaSQLTexto(QStringLiteral(
      "create function falha_historico() returns trigger language plpgsql as"
      " $$ begin raise exception 'histórico indisponível'; end $$;"
      "create trigger falha_historico before insert on historico_estoque"
      " for each row execute function falha_historico();"));
  Justificativa j(QStringLiteral("Cliente desistiu da compra"));
  ScriptedDialogs d;
  // Matched by its beginning because the rest is the database's own error text.
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao cancelar NFe! Detalhes do erro:\n"));
  nfesaida::CancelarNFeSaida(acao());
  // Dropped before the checks so that the failing trigger does not stay behind in the database.
  ExecutaSQLTexto(QStringLiteral("drop trigger falha_historico on historico_estoque; drop function falha_historico();"));
  // State, event id, balance and movement rows are written in one transaction, so the failure in
  // the history undoes them all: 11, null, 34 and no entry.
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001"
                                   " and chave_cancelamento is null")),
            1);
  EXPECT_EQ(estoque(), 34);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from movimentoestoque where tipo_movimento = 'E'")), 0);
  // the registered event stays a file, for the record to be made by hand
  EXPECT_EQ(arquivosSob(QStringLiteral("NFeCancelamento")).size(), 1);
}

// ---------------------------------------------------------------- guards

enum class Acao { Cancelar, Carta, Email };
struct CasoGuarda {
  // Becomes the name of the test instance, so it must be unique and made of letters, digits or
  // underscores.
  const char* nome;
  Acao acao;
  bool configOk;
  int idNota;
  int situacao;
  const char* mensagem;
};
void PrintTo(const CasoGuarda& c, std::ostream* os) { *os << c.nome; }

class GuardasEventos : public EventosNFeSaidaTest, public ::testing::WithParamInterface<CasoGuarda> {};

TEST_P(GuardasEventos, RefusesWithItsMessageAndSendsNothing) {
  const CasoGuarda& g = GetParam();
  ExecutarSQLParametros(QStringLiteral("update nota_saida set id_situacao = :s where id_nota_saida = 7001"),
                        QVariantList{g.situacao});
  ScriptedDialogs d;
  // No justification is scripted, so a guard that let the action through would reach the prompt
  // without an answer prepared.
  d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(g.mensagem));
  const AcaoNFe a = acao(g.configOk, g.idNota);
  switch (g.acao) {
    case Acao::Cancelar: nfesaida::CancelarNFeSaida(a); break;
    case Acao::Carta: nfesaida::CartaCorrecaoNFeSaida(a); break;
    case Acao::Email: nfesaida::EnviarEmailNFeSaida(a); break;
  }
  EXPECT_TRUE(sefaz.pedidos().empty());
}

// Cases about configuration or selection use state 11, which would otherwise be accepted, so one
// reason for refusal is tested at a time. Cases about the state keep a valid configuration and a
// selected row.
INSTANTIATE_TEST_SUITE_P(
    Casos, GuardasEventos,
    ::testing::Values(
        CasoGuarda{"CancelarSemConfiguracao", Acao::Cancelar, false, kNota, 11,
                   "As configurações da NFE não estão corretas, confira a parametrização nas configurações do sistema "
                   "antes de continuar!"},
        CasoGuarda{"CancelarSemLinha", Acao::Cancelar, true, 0, 11, "Nenhuma nota selecionada!"},
        CasoGuarda{"CancelarCancelada", Acao::Cancelar, true, kNota, 2, "Esta nota já foi cancelada!"},
        CasoGuarda{"CancelarNaoEnviada", Acao::Cancelar, true, kNota, 0,
                   "Não é possível cancelar esta nota pois a mesma ainda não foi enviada à SEFAZ!"},
        CasoGuarda{"CartaSemConfiguracao", Acao::Carta, false, kNota, 11,
                   "As configurações da NFE não estão corretas, confira a parametrização nas configurações do sistema "
                   "antes de continuar!"},
        CasoGuarda{"CartaSemLinha", Acao::Carta, true, 0, 11, "Nenhuma nota selecionada!"},
        CasoGuarda{"CartaCancelada", Acao::Carta, true, kNota, 2, "Esta nota já foi cancelada!"},
        CasoGuarda{"CartaNaoEnviada", Acao::Carta, true, kNota, 0,
                   "Não é possível emitir carta de correção para esta nota pois a mesma ainda não foi enviada à SEFAZ!"},
        CasoGuarda{"EmailSemLinha", Acao::Email, true, 0, 11, "Não existem notas para o envio!"},
        CasoGuarda{"EmailNaoAutorizada", Acao::Email, true, kNota, 0,
                   "Essa nota não foi autorizada, não será possível o envio!"}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- correction letter

TEST_F(EventosNFeSaidaTest, TheSecondCorrectionLetterGoesWithSequenceTwoAndReplacesTheText) {
  autorizar();
  {
    // The first letter takes sequence 1 although the row has no number yet; a null
    // carta_correcao_sequencial counts as none issued.
    Justificativa j(QStringLiteral("Peso bruto correto 12,5 kg"));
    ScriptedDialogs d;
    nfesaida::CartaCorrecaoNFeSaida(acao());
    EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Correção a ser considerada")});
  }
  EXPECT_TRUE(sefaz.ultimoEvento().contains("<nSeqEvento>1</nSeqEvento>"));
  {
    Justificativa j(QStringLiteral("  Volume correto: 3 caixas  "));
    ScriptedDialogs d;
    nfesaida::CartaCorrecaoNFeSaida(acao());
    EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  }
  // The second letter must carry the next sequence and its whole text, trimmed, since it takes the
  // place of the first.
  const QByteArray pedido = sefaz.ultimoEvento();
  EXPECT_TRUE(pedido.contains("<tpEvento>110110</tpEvento>")) << pedido.toStdString();
  EXPECT_TRUE(pedido.contains("<nSeqEvento>2</nSeqEvento>"));
  EXPECT_TRUE(pedido.contains("<xCorrecao>Volume correto: 3 caixas</xCorrecao>"));
  EXPECT_TRUE(pedido.contains("<CNPJ>11222333000181</CNPJ>"));
  // The row keeps the latest sequence and text, while the state stays 11: a correction does not
  // change the invoice's standing.
  EXPECT_EQ(Inteiro(QStringLiteral("select carta_correcao_sequencial from nota_saida where id_nota_saida = 7001")), 2);
  QString texto;
  BuscarTexto(texto, QStringLiteral("select carta_correcao from nota_saida where id_nota_saida = 7001"));
  EXPECT_EQ(texto, QStringLiteral("Volume correto: 3 caixas"));
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  const QStringList filed = arquivosSob(QStringLiteral("NFeCorrecao"));
  // The row holds one letter but the folder holds both, because the sequence in the name keeps the
  // second from overwriting the first. The checks stop at the sequence and leave the rest of the
  // file name open.
  ASSERT_EQ(filed.size(), 2) << filed.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(filed[0].startsWith(QStringLiteral("202612/110110") + chave() + QStringLiteral("01")));
  EXPECT_TRUE(filed[1].startsWith(QStringLiteral("202612/110110") + chave() + QStringLiteral("02")));
  EXPECT_EQ(fila.trabalhos.size(), 2u);
}

TEST_F(EventosNFeSaidaTest, TheCorrectionLetterNeedsTheArchivedDocument) {
  autorizar();
  const QString arquivo = arquivoNaoArquivado();
  // Confirms the path before the file is damaged; with a wrong path the test would create a new
  // file and leave the real archive untouched.
  ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
  {
    // The file stays in place but no longer parses, which must give the loading message. The later
    // block removes it and must give the not-found message instead, so the two failures can be
    // told apart.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("isto não é um documento");
  }
  {
    Justificativa j(QStringLiteral("Peso bruto correto 12,5 kg"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi possível carregar o xml no caminho ") + arquivo);
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Erro ao emitir carta de correção! Detalhes do erro:\nOperation aborted"));
    nfesaida::CartaCorrecaoNFeSaida(acao());
  }
  QFile::remove(arquivo);
  {
    Justificativa j(QStringLiteral("Peso bruto correto 12,5 kg"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("XML da nota não encontrado no caminho ") + arquivo);
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Erro ao emitir carta de correção! Detalhes do erro:\nOperation aborted"));
    nfesaida::CartaCorrecaoNFeSaida(acao());
  }
  // Both attempts stop before sending, and the sequence is still null, so a failed letter does not
  // use up a number.
  EXPECT_TRUE(sefaz.ultimoEvento().isEmpty());
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001"
                                   " and carta_correcao_sequencial is null")),
            1);
  {
    // the cancellation writes its working copy from the stored document
    ExecutaSQLTexto(QStringLiteral("update nota_saida set xml_nfe = null where id_nota_saida = 7001;"));
    Justificativa j(QStringLiteral("Cliente desistiu da compra"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("XML da nota não encontrado no caminho "));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Erro ao cancelar NFe! Detalhes do erro:\nOperation aborted"));
    nfesaida::CancelarNFeSaida(acao());
    EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  }
}

// ---------------------------------------------------------------- e-mail

TEST_F(EventosNFeSaidaTest, TheEmailFormGetsTheCustomersAddressThePdfAndTheXmlAndThePdfGoesAfterwards) {
  autorizar();
  // The company name opens the body of the message, so it is set before the form is requested.
  Projeto.sEmp = QStringLiteral("EMPRESA TESTE");
  // Keeps the arguments of each request for the form together with whether the PDF was on disk at
  // that moment. The file is deleted later, so this cannot be checked once the action has
  // returned.
  struct Pedido {
    QVariantList args;
    bool pdfExistia = false;
  };
  std::vector<Pedido> pedidos;
  // A plain dialog takes the place of the e-mail form, so nothing is sent. The creator writes to
  // pedidos by reference and must be replaced before that vector goes out of scope.
  const CriadorFormulario anterior = SubstituirFormulario(
      QStringLiteral("TfrmEnvioEmail"), [&pedidos](QWidget*, const QVariantList& a) -> std::unique_ptr<QDialog> {
        pedidos.push_back({a, QFile::exists(a.value(3).toStringList().value(0))});
        return std::make_unique<QDialog>();
      });
  // Closes the substitute dialog at once with result 0, for both calls below.
  ModalScript modal([](QDialog&) { return 0; });
  {
    ScriptedDialogs d;
    nfesaida::EnviarEmailNFeSaida(acao());
    EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  }
  ExecutaSQLTexto(QStringLiteral("update clientes set email = null where cli_001 = 502;"));
  {
    ScriptedDialogs d;
    nfesaida::EnviarEmailNFeSaida(acao());
  }
  // The original creator goes back before the assertions, because a failing ASSERT would leave the
  // test and skip this step.
  SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), anterior);

  ASSERT_EQ(pedidos.size(), 2u);
  const QVariantList& a = pedidos[0].args;
  ASSERT_EQ(a.size(), 5);
  EXPECT_EQ(a[0].toString(), QStringLiteral("compras@cliente.com.br"));
  EXPECT_EQ(a[1].toString(), QStringLiteral("Envio de Nota fiscal Eletrônica"));
  EXPECT_EQ(a[2].toString(), QStringLiteral("EMPRESA TESTE\n\nSegue anexo o arquivo Danfe da nota fiscal  7001\n\n"
                                            "Mensagem automática, não responda a este email"));
  // The PDF comes first and the XML second, and the creator above relies on that order when it
  // looks at the first attachment.
  const QStringList anexos = a[3].toStringList();
  ASSERT_EQ(anexos.size(), 2);
  EXPECT_EQ(anexos[0], QDir(programDir()).filePath(QStringLiteral("tmp/")) + chave() + QStringLiteral("-nfe.pdf"));
  EXPECT_EQ(anexos[1], arquivoNaoArquivado());
  EXPECT_FALSE(a[4].toBool());
  EXPECT_TRUE(pedidos[0].pdfExistia);
  // The PDF is a temporary copy made for the message and goes once the form closes. The XML
  // attached is the archived document itself and must remain.
  EXPECT_FALSE(QFile::exists(anexos[0]));
  EXPECT_TRUE(QFile::exists(anexos[1]));
  EXPECT_EQ(pedidos[1].args.value(0).toString(), QString());  // no address: an empty recipient
}

// ---------------------------------------------------------------- stock

TEST_F(EventosNFeSaidaTest, TheStockPostingMovesEveryItemInItsSectorWithItsHistory) {
  // The second item gets a product of its own, with 5 units in sector 1. With both items on one
  // product, a posting that put the whole quantity on a single product would pass unnoticed.
  ExecutaSQLTexto(QStringLiteral(
      "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (902, 1, 1, 5);"
      "update materiais set id_setor = 1 where mat_001 = 902;"
      "update nota_saida_item set id_material = 902 where id_nota_saida = 7001 and item = 2;"));
  // Called directly, without sending the invoice, so the balances start untouched. "E" adds each
  // item to its own product: 37 + 2 = 39 and 5 + 1 = 6.
  nfesaida::LancarEstoqueNFeSaida(conn(), kNota, QStringLiteral("E"));
  EXPECT_EQ(estoque(), 39);
  EXPECT_EQ(Decimal(QStringLiteral("select quantidade from setor_estoque_material where id_material = 902")), 6);
  // A posting made from an invoice has no supplier or sale behind it, so those columns take -1,
  // and total and cost are 0.
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from historico_estoque where tipo = 'ENTRADA' and modulo = 'NFE'"
                                   " and total = 0 and custo = 0 and fornecedor = -1 and id_venda = -1"
                                   " and id_vendaitem = -1")),
            2);
  // "S" takes the same quantities out, so product 901 goes from 39 back to 37.
  nfesaida::LancarEstoqueNFeSaida(conn(), kNota, QStringLiteral("S"));
  EXPECT_EQ(estoque(), 37);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from historico_estoque where tipo = 'SAIDA'")), 2);
  // Two items posted twice leave four movements; the exit adds rows and does not replace those of
  // the entry.
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from movimentoestoque where observacao = 'Nota: 7001'")), 4);
}

}  // namespace
