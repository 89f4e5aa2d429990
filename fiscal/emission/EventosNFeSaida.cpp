/*
 * Carries out the actions on an outgoing invoice after its emission (cancellation, correction
 * letter, e-mail), creates an invoice from a quote and posts an invoice's stock. The event actions
 * read the invoice row, load its XML into the component and send one event; they go on to archive,
 * record and print it only after code 135, because enviarEvento leaves through an exception
 * otherwise. Such failures travel as exceptions to the handler of each action, which shows them.
 * Invoice rows are addressed by id together with Projeto.iEmp, and the quote import and the
 * recording of a cancellation each run in one transaction.
 */
#include "fiscal/emission/EventosNFeSaida.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "common/CalculoImpostosNota.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/NFeSaida.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Estoque.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "fiscal/emission/TotaisNota.h"

namespace nfesaida {

namespace {

// In the NF-e standard, 135 says that the event was registered and linked to its invoice.
// enviarEvento treats every other code as a refusal.
constexpr int kEventoRegistrado = 135;

QString mensagem(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The hourglass while an action works; restored however it ends.
class CursorEspera {
 public:
  CursorEspera() {
    // The cast gives null without an application or with one that has no widgets, so the actions
    // can also run where there is no cursor to change.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ativo_ = true;
    }
  }
  ~CursorEspera() {
    // Qt keeps override cursors on a stack. Popping without a push of its own would take away the
    // cursor set by somebody else, hence the flag.
    if (ativo_) QApplication::restoreOverrideCursor();
  }
  // A copy would pop the cursor stack a second time for a single push.
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;

 private:
  bool ativo_ = false;
};

// The invoice row the actions start from.
struct NotaAtual {
  // The actions tell three states apart: 0 has no recorded authorisation, 2 is cancelled and 11 is
  // recorded as authorised.
  int situacao = 0;
  int finalidade = 0;
  // Number of the last registered correction letter, 0 when there was none; the next letter takes
  // this plus one.
  int sequenciaCarta = 0;
  QDate emissao;
  QString chave;
  QString numero;
  QString email;
  // Stays empty when the column is null. With situacao 0 it may hold the signed document of a send
  // whose answer was lost.
  QByteArray xml;
};

// Gives nullopt for an id of zero or below and for an invoice that does not exist in the current
// company. The left join keeps an invoice whose customer row is missing, so that alone does not
// make it look unselected.
std::optional<NotaAtual> lerNota(db::Connection& c, int idNota) {
  if (idNota <= 0) return std::nullopt;
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select ns.id_situacao, ns.finalidade, ns.data_emissao, ns.chave_autorizacao, ns.numero,"
                     " coalesce(ns.carta_correcao_sequencial, 0) as carta_correcao_sequencial, ns.xml_nfe,"
                     " cli.email as email_cliente"
                     " from nota_saida ns"
                     " left join clientes cli on cli.cli_001 = ns.id_cliente and cli.emp_001 = ns.id_empresa"
                     " where ns.id_nota_saida = :id and ns.id_empresa = :emp"),
      {idNota, Projeto.iEmp});
  if (q->IsEmpty()) return std::nullopt;
  NotaAtual n;
  n.situacao = q->FieldByName(QStringLiteral("id_situacao")).AsInteger();
  n.finalidade = q->FieldByName(QStringLiteral("finalidade")).AsInteger();
  n.sequenciaCarta = q->FieldByName(QStringLiteral("carta_correcao_sequencial")).AsInteger();
  n.emissao = q->FieldByName(QStringLiteral("data_emissao")).AsDate();
  // Trimmed so that a key column filled with blanks counts as empty in the isEmpty tests of the
  // actions.
  n.chave = q->FieldByName(QStringLiteral("chave_autorizacao")).AsString().trimmed();
  n.numero = q->FieldByName(QStringLiteral("numero")).AsString();
  n.email = q->FieldByName(QStringLiteral("email_cliente")).AsString();
  if (!q->FieldByName(QStringLiteral("xml_nfe")).IsNull()) n.xml = q->FieldByName(QStringLiteral("xml_nfe")).AsBytes();
  return n;
}

// The configuration and the row, as every event action checks them first.
std::optional<NotaAtual> notaDoEvento(const AcaoNFe& a) {
  // Both ways of failing show their own message here, so a caller that gets nullopt just returns.
  // The e-mail action does not pass through here: it calls lerNota directly and has its own
  // message.
  if (!a.configOk) {
    ui::Informacao(QStringLiteral("As configurações da NFE não estão corretas, confira a parametrização nas "
                                  "configurações do sistema antes de continuar!"));
    return std::nullopt;
  }
  auto n = lerNota(a.c, a.idNota);
  if (!n) ui::Informacao(QStringLiteral("Nenhuma nota selecionada!"));
  return n;
}

// A file message ends the action through the abort, which the action's
// handler reports with its lead-in.
[[noreturn]] void pararCom(const QString& texto) {
  ui::Informacao(texto);
  // This has to leave by exception: the function is marked noreturn, and its callers go on as if
  // the condition they tested could no longer be true.
  ui::Abort();
}

// The component's archive copy of the authorised document: the month folder
// of its emission.
QString arquivoDocumento(vvnNFe::TVUVeNFe& nfe, const NotaAtual& n) {
  // The slash is added only when the setting lacks it, so /arq and /arq/ both lead to /arq/, then
  // the yyyyMM folder, then the key followed by -nfe.xml. The month comes from the invoice's
  // emission date, not from today.
  QString base = nfe.Configuracoes().Arquivos().PathNFe;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + n.emissao.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') + n.chave + QStringLiteral("-nfe.xml");
}

void carregarDocumento(vvnNFe::TVUVeNFe& nfe, const QString& arquivo) {
  // Emptied first because the same component serves one action after another: a document left from
  // an earlier one would satisfy the Count test below and be processed along with the new one.
  nfe.NotasFiscais().Clear();
  bool ok = false;
  try {
    ok = nfe.NotasFiscais().LoadFromFile(arquivo);
  } catch (const std::exception&) {
    // A file that cannot be parsed ends with the same message as one the component rejects; the
    // parser's own text is dropped.
    ok = false;
  }
  if (!ok || nfe.NotasFiscais().Count() == 0)
    pararCom(QStringLiteral("Não foi possível carregar o xml no caminho %1").arg(arquivo));
}

// Sends the one event of the batch and gives its answer; a refusal shows the
// authority's code and reason and ends the action.
const vvnNFe::TRetInfEvento& enviarEvento(vvnNFe::TVUVeNFe& nfe) {
  nfe.EnviarEvento(1);
  // The callers clear the batch and add a single event, so item 0 is the one just sent. The
  // reference points into the component's batch and must not be used after the next
  // Evento().Clear().
  const vvnNFe::TRetInfEvento& r = nfe.EventoNFe().Evento().Items(0).RetInfEvento;
  // Stopping here keeps a refused event from being archived, recorded or printed, since callers do
  // all of that after this function returns.
  if (r.cStat != kEventoRegistrado)
    pararCom(QStringLiteral("Código do erro: ") + QString::number(r.cStat) + QLatin1Char('\n') + r.xMotivo);
  return r;
}

// The 52-digit event id (type, key, sequence): the head of the saved file's
// name, or the request's id when the component saved none.
QString idEvento(const vvnNFe::TRetInfEvento& r, const QString& arquivado) {
  // The digits add up as 6 for the type, 44 for the key and 2 for the sequence, which makes 52;
  // left(52) cuts off the rest of the name. The path given by the archiving step wins over the
  // name the component reported.
  const QString nome = QFileInfo(arquivado.isEmpty() ? r.NomeArquivo : arquivado).fileName();
  if (!nome.isEmpty()) return nome.left(52);
  QString digitos;
  // The Id of an event request begins with the letters ID, so keeping the digits alone gives the
  // same form as the file name.
  for (QChar ch : r.Id)
    if (ch.isDigit()) digitos += ch;
  return digitos.left(52);
}

// The printout of a registered event. It comes after the record: a printer
// fault never leaves the database behind the authority.
void imprimirEvento(vvnNFe::TVUVeNFe& nfe, const QString& acao) {
  // The exception is caught here and not in the calling action, whose handler would report a
  // registered event as failed. The text in acao therefore opens the message by saying what did
  // succeed.
  try {
    nfe.ImprimirEvento();
  } catch (const std::exception& e) {
    ui::Aviso(acao + QStringLiteral(" Não foi possível imprimir o evento! Detalhes do erro:\n") + mensagem(e));
  }
}

// The key of a signed document kept with an invoice not yet recorded.
QString chaveDoXml(const QByteArray& xml) {
  // The 44 digits are taken from the Id attribute, where the prefix NFe comes before the key;
  // blanks around the equals sign are accepted. An empty document or one without such an Id gives
  // an empty key, and the cancellation then makes no query.
  static const QRegularExpression id(QStringLiteral("Id\\s*=\\s*\"NFe(\\d{44})\""));
  const auto m = id.match(QString::fromUtf8(xml));
  return m.hasMatch() ? m.captured(1) : QString();
}

// Records a registered cancellation: state, event id, stock and history in
// one transaction. Only an invoice recorded authorised (11) had its stock
// moved, so only then it is returned.
void registrarCancelamento(db::Connection& c, int idNota, const QString& chave, const QString& evento) {
  db::TransactionScope tx(c);
  // The row lock holds from this read to the commit, so two terminals cancelling the same invoice
  // pass one after the other and the second sees state 2. The state read before the dialog may be
  // outdated by now and is not used.
  auto trava = AbrirConsulta(c,
                             QStringLiteral("select id_situacao, finalidade from nota_saida"
                                            " where id_nota_saida = :id and id_empresa = :emp for update"),
                             {idNota, Projeto.iEmp});
  if (trava->IsEmpty()) throw std::runtime_error("Nota não encontrada.");
  const int situacao = trava->FieldByName(QStringLiteral("id_situacao")).AsInteger();
  const int finalidade = trava->FieldByName(QStringLiteral("finalidade")).AsInteger();
  // Leaves without a commit and before any write, which keeps the stock from being returned twice.
  if (situacao == 2) return;  // another terminal recorded it meanwhile
  // The authorisation key is filled in only where the row has none, as with an invoice whose
  // answer was lost; a stored key stays as it is.
  ExecutarSQLParametros(
      c,
      QStringLiteral("update nota_saida set id_situacao = 2, chave_cancelamento = :evento,"
                     " chave_autorizacao = coalesce(nullif(trim(chave_autorizacao), ''), :chave)"
                     " where id_nota_saida = :id and id_empresa = :emp"),
      {evento, chave, idNota, Projeto.iEmp});
  // situacao still holds the value read before the update above. An invoice that goes from 0 to 2
  // is marked cancelled without touching stock.
  if (situacao == 11) {
    // The cancellation books the reverse movement: finalidade 0 gets an entry and 8 an exit. Other
    // values leave the stock alone.
    if (finalidade == 0) LancarEstoqueNFeSaida(c, idNota, QStringLiteral("E"));
    else if (finalidade == 8) LancarEstoqueNFeSaida(c, idNota, QStringLiteral("S"));
  }
  tx.commit();
}

// Removes a work file when the action ends, however it ends.
class ArquivoTemporario {
 public:
  // Until a path is set the destructor does nothing, so the object can be declared before the file
  // exists.
  void definir(const QString& caminho) { caminho_ = caminho; }
  ~ArquivoTemporario() {
    if (!caminho_.isEmpty() && QFile::exists(caminho_)) QFile::remove(caminho_);
  }

 private:
  QString caminho_;
};

}  // namespace

// Cancels an invoice in a fixed order: settle its state with the authority, ask for the reason,
// load the stored document, send the event, archive it, record it, print it. Nothing is written to
// the database before the authority has registered the event.
void CancelarNFeSaida(const AcaoNFe& a) {
  const auto nota = notaDoEvento(a);
  if (!nota) return;
  vvnNFe::TVUVeNFe& nfe = a.nfe.NFe();
  // A working copy: the answer of the authority may raise it from 0 to 11 for the checks below,
  // while the row itself is left unchanged.
  int situacao = nota->situacao;
  // An invoice whose answer was lost keeps only its signed document.
  const QString chave = !nota->chave.isEmpty() || situacao != 0 ? nota->chave : chaveDoXml(nota->xml);
  if (!chave.isEmpty()) {
    try {
      // The query stands first in the condition, so it runs for every invoice with a key, whatever
      // its state. Its result matters for state 0 alone: an authorisation whose answer was lost
      // lets the cancellation go on.
      if (NFeAutorizadaNaSefaz(nfe, chave) && situacao == 0) situacao = 11;
    } catch (const std::exception& e) {
      // Without an answer from the authority the action ends here, even for an invoice already
      // recorded as authorised.
      ui::Aviso(mensagem(e));
      return;
    }
  }
  if (situacao == 2) {
    ui::Informacao(QStringLiteral("Esta nota já foi cancelada!"));
    return;
  }
  if (situacao != 11) {
    ui::Informacao(QStringLiteral("Não é possível cancelar esta nota pois a mesma ainda não foi enviada à SEFAZ!"));
    return;
  }

  CursorEspera cursor;
  try {
    QString justificativa;
    SolicitarJustificativa(QStringLiteral("Justificativa para cancelamento de Nota de Saída"),
                           QStringLiteral("Cancelamento de Nota de Saída"),
                           QStringLiteral("Cancelamento de Nota de Saída"), 0, justificativa);
    justificativa = justificativa.trimmed();
    // Measured after trimming, so blanks do not count: 14 characters are refused and 15 pass. The
    // NF-e layout sets the same minimum for this text.
    if (justificativa.length() < 15) {
      ui::Informacao(QStringLiteral("É necessário uma justificativa com  mais 15 caracteres!"));
      return;
    }

    // The stored document, written as the working copy the component loads.
    QString arquivo;
    // The key names the working copy, so both the document and the key are needed. If either is
    // missing, arquivo stays empty and the check below ends the action.
    if (!nota->xml.isEmpty() && !chave.isEmpty()) {
      arquivo = QDir(app::programDir()).filePath(chave + QStringLiteral(".XML"));
      QFile f(arquivo);
      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(nota->xml);
    }
    if (arquivo.isEmpty() || !QFile::exists(arquivo))
      pararCom(QStringLiteral("XML da nota não encontrado no caminho %1").arg(arquivo));
    carregarDocumento(nfe, arquivo);

    vvnNFe::TEventoNFe& lote = nfe.EventoNFe();
    lote.Evento().Clear();
    lote.idLote = 1;
    vvnNFe::TInfEventoCollectionItem& ev = lote.Evento().New();
    ev.InfEvento.dhEvento = dfe::DataHora::DeQDateTime(app::agora());
    ev.InfEvento.tpEvento = dfe::teCancelamento;
    ev.InfEvento.detEvento.xJust = justificativa;
    const vvnNFe::TRetInfEvento& r = enviarEvento(nfe);

    // Archiving comes before the record because the stored event id is taken from the name of the
    // archived file.
    const QString arquivado = ArquivarEventoNoMes(r, a.nfe.path_cancelamento);
    registrarCancelamento(a.c, a.idNota, chave, idEvento(r, arquivado));
    imprimirEvento(nfe, QStringLiteral("A NFe foi cancelada."));
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Erro ao cancelar NFe! Detalhes do erro:\n") + mensagem(e));
  }
}

// Sends a correction letter for an invoice recorded as authorised. Unlike the cancellation it does
// not ask the authority about the state, so an invoice still at 0 is turned away even if its
// authorisation was merely not recorded.
void CartaCorrecaoNFeSaida(const AcaoNFe& a) {
  const auto nota = notaDoEvento(a);
  if (!nota) return;
  if (nota->situacao == 2) {
    ui::Informacao(QStringLiteral("Esta nota já foi cancelada!"));
    return;
  }
  if (nota->situacao != 11) {
    ui::Informacao(QStringLiteral(
        "Não é possível emitir carta de correção para esta nota pois a mesma ainda não foi enviada à SEFAZ!"));
    return;
  }
  vvnNFe::TVUVeNFe& nfe = a.nfe.NFe();
  // With no letter so far the stored 0 gives 1, and after letter 2 comes 3. The number is saved
  // after the event is registered, so a refused letter does not use one up.
  const int sequencia = nota->sequenciaCarta + 1;

  CursorEspera cursor;
  try {
    QString correcao;
    SolicitarJustificativa(QStringLiteral("Correção a ser considerada"), QString(),
                           QStringLiteral("Correção a ser considerada"), 0, correcao);
    correcao = correcao.trimmed();
    if (correcao.length() < 15) {
      ui::Informacao(QStringLiteral("É necessário uma correção com  mais 15 caracteres!"));
      return;
    }
    // The document comes from the component's month folder, whereas the cancellation uses the copy
    // stored in the database.
    const QString arquivo = arquivoDocumento(nfe, *nota);
    if (!QFile::exists(arquivo)) pararCom(QStringLiteral("XML da nota não encontrado no caminho %1").arg(arquivo));
    carregarDocumento(nfe, arquivo);

    QString cnpj;
    BuscarTexto(a.c, cnpj, QStringLiteral("select emp_004 from empresas where emp_001 = :emp"), {Projeto.iEmp});
    vvnNFe::TEventoNFe& lote = nfe.EventoNFe();
    lote.Evento().Clear();
    lote.idLote = 1;
    vvnNFe::TInfEventoCollectionItem& ev = lote.Evento().New();
    ev.InfEvento.chNFe = nota->chave;
    ev.InfEvento.CNPJ = cnpj;
    ev.InfEvento.dhEvento = dfe::DataHora::DeQDateTime(app::agora());
    ev.InfEvento.tpEvento = dfe::teCCe;
    ev.InfEvento.nSeqEvento = sequencia;
    ev.InfEvento.detEvento.xCorrecao = correcao;
    const vvnNFe::TRetInfEvento& r = enviarEvento(nfe);

    ArquivarEventoNoMes(r, a.nfe.path_correcao);
    // The row keeps one text: each new letter replaces the correction stored before it. The number
    // saved here is the base for the next letter.
    ExecutarSQLParametros(a.c,
                          QStringLiteral("update nota_saida set carta_correcao_sequencial = :seq, carta_correcao = :correcao"
                                         " where id_nota_saida = :id_nota and id_empresa = :id_empresa"),
                          {sequencia, correcao, a.idNota, Projeto.iEmp});
    imprimirEvento(nfe, QStringLiteral("A carta de correção foi registrada."));
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Erro ao emitir carta de correção! Detalhes do erro:\n") + mensagem(e));
  }
}

// Mails the XML and a freshly made PDF of an authorised invoice through the e-mail form. It sends
// nothing to the authority and does not test configOk.
void EnviarEmailNFeSaida(const AcaoNFe& a) {
  const auto nota = lerNota(a.c, a.idNota);
  if (!nota) {
    ui::Informacao(QStringLiteral("Não existem notas para o envio!"));
    return;
  }
  if (nota->situacao != 11) {
    ui::Informacao(QStringLiteral("Essa nota não foi autorizada, não será possível o envio!"));
    return;
  }
  vvnNFe::TVUVeNFe& nfe = a.nfe.NFe();
  QString pastaPdf = QDir(app::programDir()).filePath(QStringLiteral("tmp"));
  GarantirDiretorio(pastaPdf);
  pastaPdf += QLatin1Char('/');

  CursorEspera cursor;
  // Declared outside the try block so that the PDF lasts as long as the form may need it and is
  // removed both after a normal end and after a failure.
  ArquivoTemporario pdf;
  try {
    const QString xml = arquivoDocumento(nfe, *nota);
    if (!QFile::exists(xml)) pararCom(QStringLiteral("Não foi possível carregar o xml no caminho %1").arg(xml));
    carregarDocumento(nfe, xml);

    // The folder must be set before ImprimirPDF runs, and the path of the attachment is then built
    // from the same PathPDF, the key and -nfe.pdf.
    a.nfe.DANFe().setPathPDF(pastaPdf);
    a.nfe.DANFe().MostraPreview = false;
    nfe.NotasFiscais().ImprimirPDF();
    const QString arquivoPdf = a.nfe.DANFe().PathPDF() + nota->chave + QStringLiteral("-nfe.pdf");
    pdf.definir(arquivoPdf);

    // Raised as an exception so that it reaches the handler below; the PDF already made is still
    // removed on the way out.
    if (!FormularioRegistrado(QStringLiteral("TfrmEnvioEmail")))
      throw std::runtime_error("O envio de e-mail ainda não está disponível neste sistema.");
    const QString texto = Projeto.sEmp + QStringLiteral("\n\n") +
                          QStringLiteral("Segue anexo o arquivo Danfe da nota fiscal  ") + nota->numero +
                          QStringLiteral("\n\n") + QStringLiteral("Mensagem automática, não responda a este email");
    auto f = CriarFormulario(QStringLiteral("TfrmEnvioEmail"), a.dono,
                             {nota->email, QStringLiteral("Envio de Nota fiscal Eletrônica"), texto,
                              QStringList{arquivoPdf, xml}, false});
    // The attachments are passed as paths, so the PDF has to stay on disk until this call returns.
    ExibirModal(*f);
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Erro ao preparar o envio! Detalhes do erro:\n") + mensagem(e));
  }
}

// ---------------------------------------------------------------- quote import

namespace {

// Rounds to two decimals with halves going away from zero: 2.346 becomes 2.35. Applied to sums and
// differences, it also removes the tiny remainders of binary fractions.
double centavos(double v) { return std::round(v * 100.0) / 100.0; }

// Recomputes one line as its editor does while it is edited.
void recalcularItem(db::Connection& c, int idNota, int item, int regime) {
  // Reads the line back from the database, so whatever changed it must have been written first. A
  // line number that does not exist is passed over silently.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select cst, csosn, cst_pis, cst_cofins, quantidade, valor_unitario,"
                                        " valor_desconto, valor_despesas, icms_aliq, icms_aliq_reducao, pis_aliq,"
                                        " cofins_aliq, cfop, efetuar_calculos from nota_saida_item"
                                        " where id_nota_saida = :id and id_empresa = :emp and item = :item"),
                         {idNota, Projeto.iEmp, item});
  if (q->IsEmpty()) return;
  const nfsaida::ValoresLinhaNotaSaida r = nfsaida::CalcularLinhaNotaSaida(nfsaida::LerLinhaNotaSaida(*q, regime));
  // When the calculation yields no taxes, only the line total is written and the tax columns keep
  // their stored values.
  if (r.impostos)
    ExecutarSQLParametros(c,
                          QStringLiteral("update nota_saida_item set valor_total = :total, valor_base_icms = :base_icms,"
                                         " valor_icms = :icms, valor_base_pis_cofins = :base_pis_cofins,"
                                         " valor_pis = :pis, valor_cofins = :cofins"
                                         " where id_nota_saida = :id and id_empresa = :emp and item = :item"),
                          {r.valor_total, r.valor_base_icms, r.valor_icms, r.valor_base_pis_cofins, r.valor_pis,
                           r.valor_cofins, idNota, Projeto.iEmp, item});
  else
    ExecutarSQLParametros(c,
                          QStringLiteral("update nota_saida_item set valor_total = :total"
                                         " where id_nota_saida = :id and id_empresa = :emp and item = :item"),
                          {r.valor_total, idNota, Projeto.iEmp, item});
}

// Brings the invoice's total to the quote's: the difference is spread over
// the lines by their share of the invoice (rounded to cents, what the rounding
// leaves over on line 1) as a discount when the invoice is dearer, as
// expenses when it is cheaper, on top of each line's own discount and
// expenses.
void igualarTotalOrcamento(db::Connection& c, int idNota, double totalOrcamento, int regime) {
  double totalNota = 0;
  // The total comes from the invoice header and not from the lines, so GravarTotaisNota must have
  // run before this function.
  BuscarDecimal(c, totalNota,
                QStringLiteral("select valor_total from nota_saida where id_nota_saida = :id and id_empresa = :emp"),
                {idNota, Projeto.iEmp});
  const double diferenca = centavos(centavos(totalNota) - centavos(totalOrcamento));
  // The difference is already in whole cents, so the smallest one that matters is 0.01; anything
  // below half a cent is zero and leaves the lines untouched.
  if (std::fabs(diferenca) < 0.005) return;
  // The share of a line is its quantity times unit price over the header total, applied to the
  // absolute difference; the direction is decided later. With a header total of zero every share
  // is 0.
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select i.item, i.quantidade, i.valor_unitario, i.valor_desconto, i.valor_despesas,"
                     " case when n.valor_total > 0 then round(cast(i.valor_unitario * i.quantidade / n.valor_total"
                     " * :diferenca as numeric), 2) else 0.0 end as correcao"
                     " from nota_saida_item i"
                     " join nota_saida n on n.id_nota_saida = i.id_nota_saida and i.id_empresa = n.id_empresa"
                     " where i.id_nota_saida = :id_nota and i.id_empresa = :id_empresa order by i.item"),
      {std::fabs(diferenca), idNota, Projeto.iEmp});
  struct Linha {
    int item;
    double bruto, desconto, despesas, correcao;
  };
  std::vector<Linha> linhas;
  double soma = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    Linha l{q->FieldByName(QStringLiteral("item")).AsInteger(),
            q->FieldByName(QStringLiteral("quantidade")).AsFloat() *
                q->FieldByName(QStringLiteral("valor_unitario")).AsFloat(),
            q->FieldByName(QStringLiteral("valor_desconto")).AsFloat(),
            q->FieldByName(QStringLiteral("valor_despesas")).AsFloat(),
            q->FieldByName(QStringLiteral("correcao")).AsFloat()};
    soma += l.correcao;
    linhas.push_back(l);
  }
  if (linhas.empty()) return;
  linhas.front().correcao = centavos(linhas.front().correcao + std::fabs(diferenca) - soma);
  for (const Linha& l : linhas) {
    const double sinal = diferenca > 0 ? -1.0 : 1.0;
    // Expenses, discount and correction are netted into one signed amount, so a line ends with a
    // discount or an expense but not both. Expenses of 0.50 with a correction of 0.34 on a dearer
    // invoice leave 0.16 as expenses and no discount.
    const double ajuste = centavos(l.despesas - l.desconto + sinal * l.correcao);
    ExecutarSQLParametros(c,
                          QStringLiteral("update nota_saida_item set valor_desconto = :desconto,"
                                         " valor_despesas = :despesas"
                                         " where id_nota_saida = :id_nota and item = :item and id_empresa = :id_empresa"),
                          {ajuste < 0 ? -ajuste : 0.0, ajuste > 0 ? ajuste : 0.0, idNota, l.item, Projeto.iEmp});
    // The new discount or expense changes the total and the tax bases of the line, so it is
    // calculated again before the header is summed.
    recalcularItem(c, idNota, l.item, regime);
  }
  notafiscal::GravarTotaisNota(c, QStringLiteral("nota_saida"), idNota, Projeto.iEmp);
}

}  // namespace

// Creates an invoice from a quote: header with zeroed amounts, one line per quote item, then line
// calculation, header totals and alignment with the quote's total. An unknown quote, or one
// without items, returns the result as constructed, and a quote already invoiced returns the
// number of that invoice; neither writes anything.
ImportacaoOrcamento GravarImportacaoOrcamento(db::Connection& c, int idOrcamento, const QString& cfopPadrao) {
  ImportacaoOrcamento resultado;
  db::TransactionScope tx(c);
  // Numbers are handed out under the company's invoice-numbering lock, as the
  // invoice editor does; a second terminal importing meanwhile waits here.
  BloquearTabelaChave(c, QStringLiteral("nota_saida"), Projeto.iEmp);
  // Read after the lock is taken, so the test for an existing invoice comes after any import that
  // held the lock before. The quote's header fields repeat on each item row.
  auto itens = AbrirConsulta(
      c,
      QStringLiteral(
          "select oi.id_material, oi.quantidade, oi.valor_unitario, oi.valor_desconto, oi.valor_acrescimo,"
          " oi.valor_total, oi.item, m.cat_001 as id_categoria, o.valor_desconto as desconto_orcamento,"
          " o.valor_acrescimo as acrescimo_orcamento, o.id_cliente, o.id_usuario,"
          " (select n.numero from nota_saida n where n.id_empresa = o.id_empresa and n.id_orcamento = o.id_orcamento"
          "  order by n.id_nota_saida limit 1) as numero_nota,"
          " o.valor_total as total_orcamento, m.ncm, u.uni_003 as unidade, m.cst_consumidor as cst,"
          " m.cfop_consumidor as cfop, m.cso_codigo as csosn, m.cest, coalesce(m.icms, 0.0) as icms_aliq,"
          " coalesce(m.ipi, 0.0) as ipi_aliq, coalesce(m.pis, 0.0) as pis_aliq,"
          " coalesce(m.cofins, 0.0) as cofins_aliq, m.pis_codigo_saida, m.cof_codigo_saida, m.codigo_anp"
          " from orcamento_item oi"
          " join orcamento o on oi.id_orcamento = o.id_orcamento and oi.id_empresa = o.id_empresa"
          " join materiais m on oi.id_material = m.mat_001 and m.emp_001 = oi.id_empresa"
          " join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
          " where oi.id_orcamento = :orcamento and oi.id_empresa = :empresa order by oi.item"),
      {idOrcamento, Projeto.iEmp});
  if (itens->IsEmpty()) return resultado;
  auto campo = [&itens](const char* nome) -> db::Field& { return itens->FieldByName(QLatin1String(nome)); };
  // The subquery picks the invoice of this quote with the lowest id; finding one is what prevents
  // a second invoice for the same quote.
  if (!campo("numero_nota").IsNull()) {
    resultado.notaExistente = campo("numero_nota").AsString();
    return resultado;
  }

  int numero = 0, serie = 1, regime = 0;
  // With 41 stored this invoice gets 42, and a null counter starts at 1. The counter is written
  // back further down in the same transaction, so a failed import does not consume a number.
  BuscarInteiro(c, numero, QStringLiteral("select coalesce(numero_nfe, 0) + 1 as numero from empresas where emp_001 = :emp"),
                {Projeto.iEmp});
  BuscarInteiro(c, serie, QStringLiteral("select coalesce(serie_nfe, 1) as numero from empresas where emp_001 = :emp"),
                {Projeto.iEmp});
  BuscarInteiro(c, regime, QStringLiteral("select coalesce(crt_codigo, 0) from empresas where emp_001 = :emp"),
                {Projeto.iEmp});
  QString cfopNota = cfopPadrao.trimmed();
  // The CFOP is chosen in steps: a line takes the one of its product, else the configured default,
  // else 5102. The header starts at the configured default.
  if (cfopNota.isEmpty()) cfopNota = QStringLiteral("5102");

  // Values are matched to the insert by position: 7 here, 19 zeros and the quote id make 27. The
  // emission date is not among them, as the statement fills it with localtimestamp.
  QVariantList cabecalho{Projeto.iEmp, campo("id_cliente").AsInteger(), Projeto.iUsuario, numero, 6, cfopNota, serie};
  for (int i = 0; i < 19; ++i) cabecalho << 0;  // valor_icms .. transp_modalidade
  cabecalho << idOrcamento;
  auto inserida = AbrirConsulta(
      c,
      QStringLiteral(
          "insert into nota_saida (id_empresa, id_cliente, id_usuario, numero, modelo_especie, data_emissao, cfop,"
          " serie, valor_icms, valor_base_icms, valor_icms_sub, valor_base_icms_sub, valor_frete, valor_seguro,"
          " valor_ipi, valor_despesas, valor_desconto, valor_total, valor_produtos, valor_icms_retido, valor_pis,"
          " valor_cofins, finalidade, tipo_pagamento, transp_peso_liquido, transp_peso_bruto, transp_modalidade,"
          " id_orcamento)"
          " values (:id_empresa, :id_cliente, :id_usuario, :numero, :modelo_especie, localtimestamp, :cfop, :serie,"
          " :valor_icms, :valor_base_icms, :valor_icms_sub, :valor_base_icms_sub, :valor_frete, :valor_seguro,"
          " :valor_ipi, :valor_despesas, :valor_desconto, :valor_total, :valor_produtos, :valor_icms_retido,"
          " :valor_pis, :valor_cofins, :finalidade, :tipo_pagamento, :transp_peso_liquido, :transp_peso_bruto,"
          " :transp_modalidade, :id_orcamento)"
          " returning id_nota_saida"),
      cabecalho);
  const int idNota = inserida->FieldByName(QStringLiteral("id_nota_saida")).AsInteger();
  // Taken while the query still stands on a row; the loop below runs it to its end.
  const double totalOrcamento = campo("total_orcamento").AsFloat();

  int item = 0;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    // Lines are numbered afresh from 1, so quote items 1, 3 and 7 become 1, 2 and 3. The
    // recalculation loop after the inserts relies on this unbroken sequence.
    ++item;
    QString cfop = campo("cfop").AsString().trimmed();
    if (cfop.isEmpty()) cfop = cfopNota;
    // The list must follow the column order of the insert below: 8 values here, then 5, 9, 3 and
    // 16, together 41. A new column needs its value at the matching place in this chain.
    QVariantList v{idNota, Projeto.iEmp, item, campo("id_material").AsInteger(), campo("cst").Value(), cfop,
                   campo("quantidade").AsFloat(), campo("valor_unitario").AsFloat()};
    // valor_total .. valor_ipi are zero but for the rates: the line keeps its
    // product's ICMS and IPI rates, so its taxes are calculated from them.
    v << 0 << 0 << 0 << false << campo("icms_aliq").AsFloat();
    for (int i = 0; i < 9; ++i) v << 0;  // icms_aliq_reducao .. tipo_ipi
    v << campo("ipi_aliq").AsFloat() << 0 << 0;
    // The quote item's discount and surcharge close the list and become the line's discount and
    // expenses. The difference between the two totals is later added to these amounts.
    v << 4 << campo("ncm").Value() << 0 << 0 << campo("unidade").Value() << campo("csosn").Value() << 0
      << 0 << 0 << campo("cofins_aliq").AsFloat() << campo("pis_aliq").AsFloat() << campo("pis_codigo_saida").Value()
      << campo("cof_codigo_saida").Value() << campo("cest").Value() << campo("valor_desconto").AsFloat()
      << campo("valor_acrescimo").AsFloat();
    ExecutarSQLParametros(
        c,
        QStringLiteral(
            "insert into nota_saida_item (id_nota_saida, id_empresa, item, id_material, cst, cfop, quantidade,"
            " valor_unitario, valor_total, valor_frete, valor_seguro, b_icms_retido, icms_aliq, icms_aliq_reducao,"
            " valor_base_icms, valor_icms, icms_aliq_sub, valor_base_icms_sub, valor_icms_sub, valor_icms_isento,"
            " valor_icms_nao_trib, tipo_ipi, ipi_aliq, valor_base_ipi, valor_ipi, id_situacao, ncm, valor_cofins,"
            " valor_pis, unidade, csosn, peso_unitario_liquido, peso_unitario_bruto, valor_base_pis_cofins,"
            " cofins_aliq, pis_aliq, cst_pis, cst_cofins, cest, valor_desconto, valor_despesas)"
            " values (:id_nota_saida, :id_empresa, :item, :id_material, :cst, :cfop, :quantidade, :valor_unitario,"
            " :valor_total, :valor_frete, :valor_seguro, :b_icms_retido, :icms_aliq, :icms_aliq_reducao,"
            " :valor_base_icms, :valor_icms, :icms_aliq_sub, :valor_base_icms_sub, :valor_icms_sub,"
            " :valor_icms_isento, :valor_icms_nao_trib, :tipo_ipi, :ipi_aliq, :valor_base_ipi, :valor_ipi,"
            " :id_situacao, :ncm, :valor_cofins, :valor_pis, :unidade, :csosn, :peso_unitario_liquido,"
            " :peso_unitario_bruto, :valor_base_pis_cofins, :cofins_aliq, :pis_aliq, :cst_pis, :cst_cofins, :cest,"
            " :valor_desconto, :valor_despesas)"),
        v);
  }
  // The lines were inserted with zero totals and taxes; this fills them in, and the header totals
  // after it are built from the result.
  for (int i = 1; i <= item; ++i) recalcularItem(c, idNota, i, regime);
  notafiscal::GravarTotaisNota(c, QStringLiteral("nota_saida"), idNota, Projeto.iEmp);
  ExecutarSQLParametros(c, QStringLiteral("update empresas set numero_nfe = :numero where emp_001 = :emp"),
                        {numero, Projeto.iEmp});
  // Must follow GravarTotaisNota, since it compares the header total with the quote. No discount
  // or surcharge is copied to the invoice header, so what the quote applied as a whole reaches the
  // invoice through this spread.
  igualarTotalOrcamento(c, idNota, totalOrcamento, regime);
  tx.commit();
  resultado.idNota = idNota;
  return resultado;
}

// Lets the user pick a quote and imports it. It returns 0 when the search form is not available,
// when nothing was chosen and when the import failed, the last after its message.
int ImportarOrcamentoNFeSaida(QWidget* dono, db::Connection& c) {
  if (!FormularioRegistrado(QStringLiteral("TfrmConsultaorcamento"))) {
    ui::Aviso(QStringLiteral("A consulta de orçamentos ainda não está disponível neste sistema."));
    return 0;
  }
  auto busca = CriarFormulario(QStringLiteral("TfrmConsultaorcamento"), dono, {11, QStringLiteral("N")});
  ExibirModal(*busca);
  // The search form reports through properties: Tag must be 1 for a choice, and only then is the
  // quote id read.
  if (busca->property("Tag").toInt() != 1) return 0;
  const int idOrcamento = busca->property("id_orcamentoretorno").toInt();

  ImportacaoOrcamento r;
  {
    // The inner block ends the hourglass before the message about an existing invoice is shown.
    CursorEspera cursor;
    try {
      r = GravarImportacaoOrcamento(
          c, idOrcamento, LerConfiguracaoTexto(QStringLiteral("EDNFECFOPSAIDAPADRAO"), QString(), QString()));
    } catch (const std::exception& e) {
      ui::Aviso(QStringLiteral("Erro ao importar o orçamento! Detalhes do erro:\n") + mensagem(e));
      return 0;
    }
  }
  // Told once the transaction and its lock are gone.
  if (!r.notaExistente.isEmpty())
    ui::Informacao(QStringLiteral("Já foi gerada a nota %1 para o orçamento selecionado!").arg(r.notaExistente));
  return r.idNota;
}

// ---------------------------------------------------------------- stock

void LancarEstoqueNFeSaida(db::Connection& c, int idNota, const QString& movimento) {
  // Movements and history of all lines are committed together, so a failure on a later line does
  // not leave the earlier ones posted. registrarCancelamento calls this while its own transaction
  // is open.
  db::TransactionScope tx(c);
  // The left join keeps a line whose product row is missing; it is then posted with sector 0, as
  // is a product without a sector.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select i.id_material, i.quantidade, coalesce(m.id_setor, 0) as id_setor"
                                        " from nota_saida_item i"
                                        " left join materiais m on m.mat_001 = i.id_material and m.emp_001 = i.id_empresa"
                                        " where i.id_nota_saida = :id and i.id_empresa = :emp order by i.item"),
                         {idNota, Projeto.iEmp});
  // Any value other than E is labelled as an exit in the history, while the movement itself
  // receives the value as given.
  const QString tipo = movimento == QLatin1String("E") ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
  for (q->First(); !q->Eof(); q->Next()) {
    const int material = q->FieldByName(QStringLiteral("id_material")).AsInteger();
    const double quantidade = q->FieldByName(QStringLiteral("quantidade")).AsFloat();
    LancarMovimentoEstoque(c, {.idMaterial = material,
                               .sTipoMovimento = movimento,
                               .sObservacao = QStringLiteral("Nota: ") + QString::number(idNota),
                               .dQuantidade = quantidade,
                               .sTipo = QStringLiteral("M"),
                               .idSetor = q->FieldByName(QStringLiteral("id_setor")).AsInteger()});
    RegistrarHistoricoEstoque(c, tipo, QStringLiteral("NFE"), material, quantidade, 0, 0, -1, -1, -1, QString());
  }
  tx.commit();
}

// Asks the authority about the key and accepts only 100, the NF-e code for authorised use; an
// invoice already cancelled there answers with another code and gives false. A failed query raises
// out of here, so false is not confused with a missing answer.
bool NFeAutorizadaNaSefaz(vvnNFe::TVUVeNFe& nfe, const QString& chave) {
  nfe.Consultar(chave);
  return nfe.WebServices().Consulta().cStat() == 100;
}

}  // namespace nfesaida
