/*
 * Carries an issued NFC-e through what can follow it, normally starting from the XML kept in the
 * sale's row. For a sale, GerarNFCe writes that XML to a work file in the program folder, hands
 * its path to a worker and, when the document's state has changed, updates VENDA from the worker's
 * results. The resend is a loop: tentativa sends, corrigir repairs the document in memory after a
 * refusal it knows, and the next attempt signs and sends the repaired one. Voiding starts from a
 * number range instead of a sale. Outcomes reach the caller through codigoRet and mensagem besides
 * the returned bool.
 */
#include "fiscal/emission/NFCeAposEmissao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "fiscal/emission/BalanceamentoNFCe.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/NFeInutilizacao.h"
#include "fiscal/nfe/NFeRecepcao.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Format.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

namespace {

// Each worker's constructor takes its component from here, so the preparation has run before the
// first document is loaded. The resend runs it again on every attempt, because it puts the issuing
// profile over the settings first.
std::unique_ptr<TNFCe> novoNFCe() {
  auto n = std::make_unique<TNFCe>();
  AplicarPreparoNFCe(*n);
  return n;
}

// The result ends in a slash, so callers append a file name or a relative folder directly.
QString pastaPrograma() {
  QString p = app::programDir();
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

// The fiscal state of a sale; every operation opens it for the sale and its company.
const char* const kSituacaoFiscal =
    "SELECT 'P' AS Ambiente "
    "     , V.VEN_033 AS Sessao "
    "     , V.VEN_034 AS Chave "
    "     , 1 AS numCaixa "
    "     , E.EMP_004 AS EmitCNPJ "
    "     , V.VEN_037 AS DataHoraEmissao "
    "     , V.VEN_038 AS ChaveAut "
    "     , EV.VEN_CPFCONSUM AS DestCNPJCPF "
    "     , v.nfce_contingencia "
    "     , v.nfce_contingencia_enviada "
    "FROM VENDA V "
    "LEFT JOIN CLIENTES C ON "
    "   (C.EMP_001 = V.EMP_001) AND "
    "   (C.CLI_001 = V.CLI_001) "
    "INNER JOIN ENCERRAVENDA EV ON "
    "   (EV.VEN_001 = V.VEN_001) AND "
    "   (EV.EMP_001 = V.EMP_001) "
    "INNER JOIN EMPRESAS E ON "
    "   (E.EMP_001 = V.EMP_001) "
    "WHERE V.VEN_001 = :VENDA "
    "  AND V.EMP_001 = :EMPRESA ";

// The query comes back open on its first row; a sale that does not exist, or has no ENCERRAVENDA
// row, gives Eof. A caller that reads fields has to test Eof first.
std::unique_ptr<db::Query> abrirSituacaoFiscal(int venda, int empresa) {
  auto q = NovaQuery(ConexaoPrincipal());
  q->SQL.setText(QString::fromUtf8(kSituacaoFiscal));
  q->ParamByName(QStringLiteral("VENDA")).setAsInteger(venda);
  q->ParamByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
  q->Open();
  q->First();
  return q;
}

// The sale's stored XML written out as <program folder><key>.XML; empty when
// the sale has none. Only the key's digits name the file.
QString gravarXMLArmazenado(int venda) {
  auto q = NovaQuery(ConexaoPrincipal());
  q->SQL.setText(QStringLiteral("SELECT XML_NFCE, VEN_038 FROM VENDA WHERE XML_NFCE IS NOT NULL AND VEN_001 = :VENDA"));
  q->ParamByName(QStringLiteral("VENDA")).setAsInteger(venda);
  q->Open();
  if (q->Eof()) return QString();
  const QByteArray xml = q->FieldByName(QStringLiteral("XML_NFCE")).AsBytes();
  if (xml.isEmpty()) return QString();
  const QString caminho = pastaPrograma() + txt::ApenasDigitos(q->FieldByName(QStringLiteral("VEN_038")).AsString()) +
                          QStringLiteral(".XML");
  QFile f(caminho);
  // A file that cannot be created gives the same empty path as a sale without XML, so callers have
  // a single case to handle. Truncate drops the content a previous run left under the same key.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  // The bytes go out as stored, with no text conversion. The QFile closes when the function
  // returns, so the content is flushed before the caller opens the path.
  f.write(xml);
  return caminho;
}

// An empty path or a missing file is ignored, which lets callers clean up without checking how far
// a run got.
void apagar(const QString& caminho) {
  if (!caminho.isEmpty() && QFile::exists(caminho)) QFile::remove(caminho);
}

QString naoEncontrado(const QString& caminho) {
  return QStringLiteral("Arquivo XML não encontrado! Caminho: ") + caminho;
}

// The comparison is case-sensitive: corrigir passes the refusal in upper case, so the fragments
// must be written in upper case too.
bool contem(const QString& texto, const char* trecho) { return texto.contains(QLatin1String(trecho)); }

}  // namespace

// The two CFOP phrases are matched exactly as written, case included. A text with an item marker
// but neither phrase still gives -1.
int ItemDaRecusaNFCe(const QString& texto) {
  if (!(texto.contains(QLatin1String("CFOP nao permitido")) || texto.contains(QLatin1String("CFOP invalido"))))
    return -1;
  const QString marca = QStringLiteral("[nItem:");
  const int i = texto.indexOf(marca);
  if (i < 0) return -1;
  // Three characters after the marker cover items up to 999 and may take in the closing bracket,
  // which is then removed. "[nItem:3]" yields "3]" and then 3; "[nItem:12]" yields "12]" and then
  // 12. Text that is still not a number gives -1.
  QString n = texto.mid(i + marca.size(), 3);
  n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  bool ok = false;
  const int item = n.trimmed().toInt(&ok);
  return ok ? item : -1;
}

// ---------------------------------------------------------------- the resend

bool RecusaDeTotaisNFCe(int cStat) {
  // Totals against the items (BC, ICMS, discount, products, PIS, COFINS,
  // other charges) and the payments against the total or the change.
  static constexpr int kCodigos[] = {531, 532, 533, 534, 537, 564, 602, 603, 604, 767, 865, 866, 869};
  // A plain search of the list; its order has no meaning, so a code can be added anywhere. A code
  // added here is answered by BalancearNFCeReenvio in corrigir, unless one of the earlier branches
  // there takes it first.
  return std::find(std::begin(kCodigos), std::end(kCodigos), cStat) != std::end(kCodigos);
}

TransmitirContingenciaNFCe::TransmitirContingenciaNFCe() : FVUVeNFe(novoNFCe()) {}

// Runs attempts until one ends as Autorizado or Falhou. The out parameters are rewritten on every
// attempt, so after a failure they describe the last one. On success the results are left in the F
// fields, which the caller reads after the component's document list has been emptied.
bool TransmitirContingenciaNFCe::transmitir(const QString& path_xml, int& codigoRetorno, QString& Mensagem,
                                            double pDescontoVenda) {
  Mensagem.clear();
  tentativas_ = 0;
  carregado_ = false;
  FCorrigido = FRedatado = false;
  correcoes_.clear();
  // A correction asks for another attempt on the corrected document.
  Desfecho d = tentativa(path_xml, codigoRetorno, Mensagem, pDescontoVenda);
  while (d == Desfecho::Corrigido) {
    // From here on the document in memory is the one to send; loading the file again would throw
    // the correction away.
    carregado_ = true;
    // Counts the corrections made, not the sends: it is 0 during the first attempt and 4 during
    // the fifth.
    ++tentativas_;
    d = tentativa(path_xml, codigoRetorno, Mensagem, pDescontoVenda);
  }
  const bool sucesso = d == Desfecho::Autorizado;
  // Replaces the placeholder error text that tentativa sets on entry, using the protocol data
  // attached to the document. It has to happen before the list is cleared below.
  if (sucesso && FVUVeNFe->NotasFiscais().Count() > 0) {
    const vvnNFe::TProcNFe& prot = FVUVeNFe->NotasFiscais().Items(0).NFe().procNFe;
    Mensagem = QStringLiteral("Motivo: ") + prot.xMotivo + QStringLiteral("\r\n") + QStringLiteral("Mensagem: ") +
               prot.xMsg + QStringLiteral("(") + QString::number(prot.cMsg) + QStringLiteral(")") +
               QStringLiteral("\r\n") + QStringLiteral("Protocolo: ") + FProtocolo;
    codigoRetorno = prot.cStat;
  }
  if (sucesso && FCorrigido) {
    // The consumer's receipt carries the QR code of the document signed
    // offline; the authorised one differs from it.
    QString linha = QStringLiteral("NFC-e %1: o documento de contingência foi corrigido no reenvio (%2) e assinado de "
                                   "novo; o QR Code impresso no cupom do consumidor foi substituído pelo do documento "
                                   "autorizado (chave %3).")
                        .arg(FNumeroCupom)
                        .arg(correcoes_.join(QStringLiteral(", ")), FChaveAcesso);
    // The key contains the year and month of emission, so redating a January sale in February
    // changes it, while redating within the same month leaves it as printed. The extra sentence is
    // logged only when the two keys differ.
    if (FChaveAcesso != FChaveCarregada)
      linha += QStringLiteral(" A chave impressa (%1) deixou de valer.").arg(FChaveCarregada);
    GravarLogDiario(linha, 0);
  }
  // Releases the document on success and failure alike. Whatever the caller needs was copied into
  // the F fields before this point.
  FVUVeNFe->NotasFiscais().Clear();
  return sucesso;
}

// Takes over a document the authority had already authorised, filling the same result fields as a
// normal send. The caller then cannot tell the two apart and updates the sale in the same way.
bool TransmitirContingenciaNFCe::adotarAutorizado() {
  if (!ConsultarAutorizadaNFCe(*FVUVeNFe)) return false;
  vvnNFe::NotaFiscal& nota = FVUVeNFe->NotasFiscais().Items(0);
  FNumeroCupom = nota.NFe().Ide.nNF;
  FChaveAcesso = nota.NumID();
  FProtocolo = nota.NFe().procNFe.nProt;
  FXMLAutorizado = nota.XMLOriginal();
  // The date comes from the adopted document, which may differ from the one set before the send.
  FEmissao = QDateTime(nota.NFe().Ide.dEmi.Data(), nota.NFe().Ide.dEmi.Hora());
  return true;
}

// One send of the document. It loads the file only the first time, signs only a corrected
// document, and turns every std::exception raised while loading, signing or sending into a
// Desfecho. Corrigido tells transmitir to call again; the other two values end the loop.
TransmitirContingenciaNFCe::Desfecho TransmitirContingenciaNFCe::tentativa(const QString& path_xml,
                                                                          int& codigoRetorno, QString& Mensagem,
                                                                          double pDescontoVenda) {
  Mensagem = QStringLiteral("Erro desconhecido (Erro na função)");
  codigoRetorno = -1;
  TNFCe& nfce = *FVUVeNFe;
  if (!carregado_) nfce.NotasFiscais().Clear();
  // The profile goes on first, and the time zone and the preparation follow, so that their values
  // stand over those of the profile for this attempt.
  nfce.AplicarPerfilAutorizacao();
  // A document signed again keeps the offset it was issued with.
  nfce.Configuracoes().WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  nfce.Configuracoes().WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  AplicarPreparoNFCe(nfce);
  nfce.WebServices().Enviar().Clear();  // no status of an earlier attempt decides this one
  // Checked on every attempt, although only the first one loads the file; the work file therefore
  // has to stay in place until transmitir returns.
  if (path_xml.isEmpty() || !QFile::exists(path_xml)) {
    Mensagem = naoEncontrado(path_xml);
    codigoRetorno = -1;
    return Desfecho::Falhou;
  }
  try {
    if (!carregado_) nfce.NotasFiscais().LoadFromFile(path_xml);
    // Thrown so that an empty load takes the same way out as a failed one: the handler finds no
    // document and ends the run.
    if (nfce.NotasFiscais().Count() == 0) throw std::runtime_error("Nenhuma NFCe carregada");
    vvnNFe::NotaFiscal& nota = nfce.NotasFiscais().Items(0);
    vvnNFe::TNFe& doc = nota.NFe();
    // Set once, on the first attempt and before any correction, so it keeps the key printed on the
    // consumer's receipt for the later comparison.
    if (FChaveCarregada.isEmpty()) FChaveCarregada = nota.NumID();
    if (FCorrigido) {
      // The document as it stands before this attempt's signature.
      QFile f(pastaPrograma() + QStringLiteral("NFCE_CONTINGENCIA.XML"));
      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(nota.XMLOriginal().toUtf8());
      f.close();
      // The correction changed signed content, so the old signature no longer matches it. An
      // uncorrected document skips this step and keeps its offline signature and QR code.
      nota.Assinar();
    }
    // Recorded before the send and after any new signature, so the clean-up knows the file names
    // of this key even when the send fails.
    FChaveTentada = nota.NumID();
    FEmissao = QDateTime(doc.Ide.dEmi.Data(), doc.Ide.dEmi.Hora());
    nfce.EnviarAssinadas(QString::number(doc.Ide.nNF), true, false);
    // A refusal is raised as an exception so that it shares the handler with transport and signing
    // errors. The handler reads the status code and decides there.
    if (!nota.Confirmada()) throw std::runtime_error(nota.Msg().isEmpty() ? "NFC-e não autorizada" : nota.Msg().toStdString());
    FNumeroCupom = doc.Ide.nNF;
    FChaveAcesso = nota.NumID();
    FProtocolo = doc.procNFe.nProt;
    FXMLAutorizado = nota.XMLOriginal();
    return Desfecho::Autorizado;
  } catch (const std::exception& e) {
    const QString erro = QString::fromUtf8(e.what());
    Mensagem = erro;
    // The caller gets -1 and the text, not the authority's code; cStat is used only here to choose
    // the next step.
    codigoRetorno = -1;
    // With no document loaded there is nothing to look up or correct, and Items(0) below needs
    // one.
    if (nfce.NotasFiscais().Count() == 0) return Desfecho::Falhou;
    vvnNFe::NotaFiscal& nota = nfce.NotasFiscais().Items(0);
    // A synchronous refusal is not joined to the document: its status is the send's.
    const int cStat = nota.NFe().procNFe.cStat > 0 ? nota.NFe().procNFe.cStat : nfce.WebServices().Enviar().cStat();
    // An answer lost on this or an earlier run may have left the document
    // authorised: the authority then refuses it as a duplicate, or says
    // nothing. Its protocol decides.
    if (cStat == 204 || cStat == 539 || cStat <= 0) {
      // The lookup makes its own request and can fail as well. In that case its error is appended
      // to the send's, so the first cause is not lost.
      try {
        if (adotarAutorizado()) return Desfecho::Autorizado;
      } catch (const std::exception& c) {
        Mensagem = erro + QStringLiteral("\r\n") + QString::fromUtf8(c.what());
      }
      // No correction is tried here: a duplicate or a missing answer says nothing about the
      // content, and changing a document that may already be authorised would make the two differ.
      return Desfecho::Falhou;
    }
    // With tentativas_ at 4 this is the fifth send, so the run stops after at most four
    // corrections. The test comes after the duplicate lookup, which means a document found
    // authorised on the last attempt still counts.
    if (tentativas_ + 1 >= kMaximoTentativas) {
      frmmenu().MostrarMensagem(QStringLiteral("Ocorreram 5 tentativas de envio da Contingência sem sucesso. Erro: ") +
                                erro);
      return Desfecho::Falhou;
    }
    return corrigir(cStat, erro, pDescontoVenda, Mensagem);
  }
}

// Picks one correction for the refusal and applies it to the document in memory; signing and
// sending are left to the next attempt. The order of the tests matters because a refusal can match
// by code and by text, and the first match wins. Anything not recognised ends the run.
TransmitirContingenciaNFCe::Desfecho TransmitirContingenciaNFCe::corrigir(int cStat, const QString& erro,
                                                                         double pDescontoVenda, QString& Mensagem) {
  vvnNFe::TNFe& doc = FVUVeNFe->NotasFiscais().Items(0).NFe();
  const QString maiusculo = erro.toUpper();
  const int nItem = ItemDaRecusaNFCe(erro);
  // Every successful correction leaves through here. FCorrigido makes the next attempt sign again,
  // and the reason is collected for the line in the day's log.
  auto corrigido = [this](const QString& motivo) {
    FCorrigido = true;
    correcoes_ << motivo;
    return Desfecho::Corrigido;
  };
  auto atualizarItem = [&]() {
    // Without an item number there is no telling which product to read again, so the run ends
    // instead of repeating the same document.
    if (nItem < 0) return Desfecho::Falhou;
    NFCeAtualizarItem(doc, nItem, ConexaoPrincipal(), id_empresa);
    return corrigido(QStringLiteral("item %1 relido do cadastro").arg(nItem));
  };
  try {
    // Tested before the codes, so this text leads to the product's data being read again whatever
    // the status is.
    if (contem(maiusculo, "CFOP INVALIDO")) return atualizarItem();
    if (cStat == 386) {
      // Every item gets the same CFOP, since this branch works from the code and not from an item
      // number. It comes before the text tests below, so a 386 whose text also says the CFOP is
      // not permitted is settled here.
      for (auto& det : doc.Det) det.Prod.CFOP = QStringLiteral("5102");
      return corrigido(QStringLiteral("CFOP 5102"));
    }
    if (cStat == 704) {
      // The one correction that dates the document anew: the key follows the
      // new month when it changes.
      const dfe::DataHora agora = dfe::DataHora::DeQDateTime(app::agora());
      // Issue and departure take the same instant from one reading of the clock, so neither can
      // fall before the other.
      doc.Ide.dEmi = agora;
      doc.Ide.dSaiEnt = agora;
      // Tells TransmitirContingencia to write the new date to the sale as well; the other
      // corrections leave the date in the row alone.
      FRedatado = true;
      return corrigido(QStringLiteral("data de emissão atualizada"));
    }
    if (cStat == 441) {
      // Only payments of the "other" kind get the description; the rest keep their fields as
      // issued.
      for (auto& p : doc.pag)
        if (p.tPag == vvnNFe::fpOutro) p.xPag = QStringLiteral("Outros");
      return corrigido(QStringLiteral("descrição do pagamento"));
    }
    // The totals are summed again from the items, which are taken as correct. Items of 10.00 and
    // 5.50 with a discount of 1.00 and other charges of 0.50 give vNF = 15.50 - 1.00 + 0.50 =
    // 15.00.
    if (cStat == 610) {
      vvnNFe::TICMSTot& tot = doc.Total.ICMSTot;
      dfe::Currency vProd, vOutro, vDesc;
      for (const auto& det : doc.Det) {
        vProd += det.Prod.vProd;
        vOutro += det.Prod.vOutro;
        vDesc += det.Prod.vDesc;
      }
      tot.vProd = vProd;
      tot.vOutro = vOutro;
      tot.vDesc = vDesc;
      tot.vNF = vProd - vDesc + vOutro;
      // Has to follow the new vNF, because the payments are fitted to that total. If they cannot
      // be, the exception ends the run through the handler below.
      NFCeAjustarPagamentosAoTotal(doc);
      return corrigido(QStringLiteral("totais refeitos pelos itens"));
    }
    if (RecusaDeTotaisNFCe(cStat)) {
      // Unlike the 610 case, this balancing also takes the sale's own discount and the company's
      // data into account.
      BalancearNFCeReenvio(doc, dfe::Currency::DeDouble(pDescontoVenda), ConexaoPrincipal(), id_empresa);
      return corrigido(QStringLiteral("totais e pagamentos conferidos"));
    }
    // A fallback by text for codes not handled above.
    if (contem(maiusculo, "CFOP NAO PERMITIDO")) return atualizarItem();
    if (contem(maiusculo, "PARA O CSOSN INFORMADO")) return atualizarItem();
  } catch (const std::exception& c) {
    // A correction that cannot be made (payments short of the total) ends the run.
    Mensagem = erro + QStringLiteral("\r\n") + QString::fromUtf8(c.what());
  }
  return Desfecho::Falhou;
}

// Resends a sale's offline document and, once it is authorised, replaces the stored one. A failed
// resend changes nothing in the sale's row, so the operation can be repeated.
bool GerarNFCe::TransmitirContingencia(int id_venda, int id_empresa) {
  id_venda_ = id_venda;
  id_empresa_ = id_empresa;
  TransmitirContingenciaNFCe envio;
  envio.id_empresa = id_empresa_;
  abrirSituacaoFiscal(id_venda_, id_empresa_);
  // An empty path is not tested here: transmitir reports it as a missing file with code -1, and
  // the clean-up ignores it.
  const QString path_xml = gravarXMLArmazenado(id_venda_);
  const double desconto = BuscarDescontoTotalVenda(ConexaoPrincipal(), id_venda_);
  mensagem.clear();
  const QString contingencia = pastaPrograma() + QStringLiteral("NFCE_CONTINGENCIA.XML");
  // The component keeps a copy of a document beside the file it was loaded
  // from; in the program folder these are work files of this run.
  auto apagarCopias = [&]() {
    // The three keys are often the same; they differ when a correction changed the key. Deleting
    // the same name twice does no harm, as apagar checks that the file exists.
    for (const QString& chave : {envio.FChaveCarregada, envio.FChaveTentada, envio.FChaveAcesso}) {
      // A key is empty when the run ended before reaching it. Without this test the names would
      // shrink to ".xml" and "-nfe.xml".
      if (chave.isEmpty()) continue;
      apagar(pastaPrograma() + chave + QStringLiteral(".xml"));
      apagar(pastaPrograma() + chave + QStringLiteral("-nfe.xml"));
    }
  };
  if (!envio.transmitir(path_xml, codigoRet, mensagem, desconto)) {
    apagar(path_xml);
    apagar(contingencia);
    apagarCopias();
    return false;
  }
  db::Connection& c = ConexaoPrincipal();
  {
    // One update of the sale's own row: the authorised nfeProc replaces the
    // document signed offline.
    db::TransactionScope tx(c);
    ExecutarSQLParametros(
        c,
        QStringLiteral("update venda set JUSTIFICATIVA_CONTINGENCIA = null, NUMERO_CUPOM = :NUM, VEN_038 = :CHV, "
                       "VEN_027 = :PRO, XML_NFCE = :XML, nfce_contingencia = false, nfce_contingencia_enviada = true "
                       "where ven_001 = :VDA and emp_001 = :EMP"),
        {envio.FNumeroCupom, envio.FChaveAcesso, envio.FProtocolo,
         envio.FXMLAutorizado.isEmpty() ? QVariant() : QVariant(envio.FXMLAutorizado.toUtf8()), id_venda_, id_empresa_});
    // A document dated anew on the authority's refusal carries its new date.
    if (envio.FRedatado)
      ExecutarSQLParametros(c, QStringLiteral("update venda set VEN_037 = :DH where ven_001 = :VDA and emp_001 = :EMP"),
                            {envio.FEmissao, id_venda_, id_empresa_});
    // The new date is committed together with the key and XML it belongs to, so the row never
    // shows one without the other.
    tx.commit();
  }
  apagar(path_xml);
  apagar(contingencia);
  apagarCopias();
  // The month folder is chosen by the current clock, not by the emission date. The authorised XML
  // is by now held in the sale's row.
  apagar(pastaPrograma() + QStringLiteral("NFCE/NFCEVENDA/") + app::agora().toString(QStringLiteral("yyyyMM")) +
         QLatin1Char('/') + envio.FChaveAcesso + QStringLiteral("-nfe.xml"));
  return true;
}

// ---------------------------------------------------------------- cancellation

CancelarNFCe::CancelarNFCe() : FVUVeNFe(novoNFCe()) {}

// Sends one cancellation event for the key and, when it is registered, prints it and files the
// answer. Despite its name, Chave returns the protocol number of the cancellation, which
// GerarNFCe::Cancelar stores in the sale.
bool CancelarNFCe::transmitir(const QString& path_xml, const QString& justificativa, const QString& pChaveAcesso,
                              int& codigoRetorno, QString& Mensagem, QString& Chave) {
  Mensagem.clear();
  Chave.clear();
  TNFCe& nfce = *FVUVeNFe;
  nfce.NotasFiscais().Clear();
  if (path_xml.isEmpty() || !QFile::exists(path_xml)) {
    Mensagem = naoEncontrado(path_xml);
    codigoRetorno = -1;
    return false;
  }
  try {
    nfce.NotasFiscais().LoadFromFile(path_xml);
    // Emptied first so that the event added below is the one at index 0, where the answer is read
    // after the send.
    nfce.EventoNFe().Evento().Clear();
    nfce.EventoNFe().idLote = 1;
    vvnNFe::TInfEventoCollectionItem& ev = nfce.EventoNFe().Evento().New();
    ev.InfEvento.chNFe = pChaveAcesso;
    ev.InfEvento.dhEvento = dfe::DataHora::DeQDateTime(app::agora());
    ev.InfEvento.tpEvento = dfe::teCancelamento;
    ev.InfEvento.detEvento.xJust = justificativa;
    nfce.EnviarEvento(1);
    const vvnNFe::TRetInfEvento& r = nfce.EventoNFe().Evento().Items(0).RetInfEvento;
    codigoRetorno = r.cStat;
    Mensagem = r.xMotivo;
  } catch (const std::exception& e) {
    frmmenu().MostrarMensagem(QStringLiteral("Erro ao cancelar NFCE. Detalhe: ") + QString::fromUtf8(e.what()));
    if (Mensagem.isEmpty()) Mensagem = QString::fromUtf8(e.what());
  }
  // 135 is the authority's status for an event registered and linked to its document. Printing,
  // protocol and filing depend on it, and so does the result.
  if (codigoRetorno == 135) {
    try {
      nfce.ImprimirEvento();
    } catch (const std::exception&) {
      // a printer fault never undoes a registered cancellation
    }
    const vvnNFe::TRetInfEvento& r = nfce.EventoNFe().Evento().Items(0).RetInfEvento;
    Chave = r.nProt;
    const QString arquivado = ArquivarEventoNoMes(r, nfce.path_cancelamento);
    // The path is kept only when the event was filed; otherwise it stays empty and the sale is
    // updated without the cancellation's XML.
    if (!arquivado.isEmpty()) FCaminhoXMLCanc = arquivado;
  }
  return codigoRetorno == 135;
}

namespace {

// The cancellation of that key the authority registered on an earlier
// attempt, as filed in the cancellation folder (procEventoNFe with its
// answer 135 or 155); false when there is none.
bool CancelamentoArquivado(const QString& pasta, const QString& chave, QString& arquivo, QString& protocolo) {
  // With an empty key the name pattern would match the cancellation of any document in the folder.
  if (chave.isEmpty()) return false;
  // The search goes into subfolders because the answers are filed by month, and the month of the
  // earlier attempt is not known here.
  QDirIterator it(pasta, {QStringLiteral("110111") + chave + QStringLiteral("*-procEventoNFe.xml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  static const QRegularExpression retorno(QStringLiteral("<retEvento[^>]*>.*?<cStat>(\\d+)</cStat>.*?<nProt>(\\d+)</nProt>"),
                                          QRegularExpression::DotMatchesEverythingOption);
  while (it.hasNext()) {
    const QString caminho = it.next();
    QFile f(caminho);
    // An unreadable file is passed over and the search goes on, as another file may hold the
    // answer.
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QRegularExpressionMatch m = retorno.match(QString::fromUtf8(f.readAll()));
    // Status and protocol are read only after the retEvento tag, so fields of the request that was
    // sent are not mistaken for the answer. A filed answer with any other status does not count as
    // a cancellation.
    if (!m.hasMatch() || (m.captured(1) != QLatin1String("135") && m.captured(1) != QLatin1String("155"))) continue;
    // The out parameters are written only on a match, so after false the caller's path and
    // protocol are still as it passed them.
    arquivo = caminho;
    protocolo = m.captured(2);
    return true;
  }
  return false;
}

}  // namespace

// Cancels in two stages: the registration at the authority, then the sale's row. The filed answer
// connects them, because a call that finds it skips the send and goes straight to the database.
bool GerarNFCe::Cancelar(int pk_venda, int id_empresa, const QString& justificativa, const QString& pChaveAcesso) {
  id_venda_ = pk_venda;
  id_empresa_ = id_empresa;
  CancelarNFCe canc;
  auto q = abrirSituacaoFiscal(id_venda_, id_empresa_);
  // Only digits remain, so a key given with a prefix or separators still matches the names of the
  // filed events.
  const QString chave = txt::ApenasDigitos(pChaveAcesso);
  QString caminho, protocolo;
  bool copiaDeTrabalho = false;
  bool ok = false;
  mensagem.clear();
  // A cancellation the authority registered before, whose write to the sale
  // failed then, is written now from its filed answer: nothing is sent again.
  if (CancelamentoArquivado(canc.FVUVeNFe->path_cancelamento, chave, canc.FCaminhoXMLCanc, protocolo)) {
    codigoRet = 135;
    mensagem = QStringLiteral("Cancelamento já registrado pela SEFAZ (protocolo %1).").arg(protocolo);
    ok = true;
  } else {
    caminho = gravarXMLArmazenado(id_venda_);
    // Remembers whether the path is a temporary file made here. If the path comes from the archive
    // below, the file has to survive this call.
    copiaDeTrabalho = !caminho.isEmpty();
    // The fallback builds the path from the row's emission date and key, so it needs a row.
    // Without one the path stays empty and transmitir reports the missing file.
    if (!copiaDeTrabalho && !q->Eof()) {
      // The component's archive of authorised documents, by emission month.
      QString base = canc.FVUVeNFe->Configuracoes().Arquivos().PathNFe;
      if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
      caminho = base +
                q->FieldByName(QStringLiteral("DataHoraEmissao")).AsDateTime().toString(QStringLiteral("yyyyMM")) +
                QLatin1Char('/') + txt::ApenasDigitos(q->FieldByName(QStringLiteral("ChaveAut")).AsString()) +
                QStringLiteral("-nfe.xml");
    }
    ok = canc.transmitir(caminho, justificativa, pChaveAcesso, codigoRet, mensagem, protocolo);
  }
  if (ok) {
    QVariant xml;
    QFile f(canc.FCaminhoXMLCanc);
    // A file that is missing or cannot be read leaves xml null; the cancellation is still recorded
    // with its protocol.
    if (!canc.FCaminhoXMLCanc.isEmpty() && f.open(QIODevice::ReadOnly)) xml = f.readAll();
    try {
      db::Connection& c = ConexaoPrincipal();
      db::TransactionScope tx(c);
      ExecutarSQLParametros(c,
                            QStringLiteral("UPDATE VENDA SET VEN_036 = :SERIE , VEN_034 = :CHAVECANC, "
                                           "xml_nfce_cancelamento = :XML WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                            {QString(), protocolo, xml, id_venda_, id_empresa_});
      tx.commit();
    } catch (const std::exception& e) {
      // Registered at the authority but not in the sale: a failure, so the
      // sale is not taken for cancelled; the next attempt writes the filed answer.
      GravarLogDiario(QStringLiteral("NFC-e %1: cancelamento registrado pela SEFAZ (protocolo %2) e não gravado na "
                                     "venda %3: %4")
                          .arg(chave, protocolo)
                          .arg(id_venda_)
                          .arg(QString::fromUtf8(e.what())),
                      1);
      codigoRet = -1;
      mensagem = QStringLiteral("AtualizarSituacaoCFe erro => ") + QString::fromUtf8(e.what()) +
                 QStringLiteral("\r\nO cancelamento foi registrado pela SEFAZ (protocolo %1), mas não foi gravado na "
                                "venda. Cancele a venda de novo: o registro guardado será gravado sem novo envio.")
                     .arg(protocolo);
      ok = false;
    }
  }
  // Only the working copy goes; the archived authorised document stays.
  if (copiaDeTrabalho) apagar(caminho);
  return ok;
}

// ---------------------------------------------------------------- voiding

InutilizarNFCe::InutilizarNFCe() : FVUVeNFe(novoNFCe()) {}

// The name of the file is taken after the call, once the request has gone through; on an exception
// pNomeXml keeps its value.
void InutilizarNFCe::Inutilizar(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                                int numero_inicial, int numero_final, QString& pNomeXml) {
  FVUVeNFe->WebServices().Inutiliza(cnpj, justificativa, ano, modelo, serie, numero_inicial, numero_final);
  pNomeXml = FVUVeNFe->WebServices().Inutilizacao().NomeArquivo();
}

// Wraps the worker's exceptions into codigoRet, mensagem and false. On success both fields are
// left as they were, so the returned bool is what tells the outcome.
bool GerarNFCe::Inutilizar(const QString& justificativa, int ano, int modelo, int serie, int numero_inicial,
                           int numero_final, QString& pNomeXML) {
  try {
    InutilizarNFCe inut;
    QString cnpj;
    // The CNPJ is that of the company currently open in Projeto, as no sale is involved that could
    // name one.
    BuscarTexto(ConexaoPrincipal(), cnpj, QStringLiteral("select EMP_004 from empresas where emp_001 = :EMP"),
                {Projeto.iEmp});
    inut.Inutilizar(cnpj, justificativa, ano, modelo, serie, numero_inicial, numero_final, pNomeXML);
    return true;
  } catch (const std::exception& e) {
    codigoRet = -1;
    mensagem = QString::fromUtf8(e.what());
    return false;
  }
}

// ---------------------------------------------------------------- reprint and PDF

ImprimirNFCe::ImprimirNFCe() : FVUVeNFe(novoNFCe()) { FVUVeNFe->DanfeFortes().MostraPreview = true; }

// The common first step of printing and PDF. It leaves exactly the requested file's documents
// loaded, or an empty list together with -1 and a message.
bool ImprimirNFCe::carregar(const QString& path_xml, int& codigoRetorno, QString& Mensagem) {
  FVUVeNFe->NotasFiscais().Clear();
  if (path_xml.isEmpty() || !QFile::exists(path_xml)) {
    Mensagem = naoEncontrado(path_xml);
    codigoRetorno = -1;
    return false;
  }
  bool ok = false;
  try {
    // A false result, an empty list and an exception all count as the same failure, so callers
    // need not know how the component reports a bad file.
    ok = FVUVeNFe->NotasFiscais().LoadFromFile(path_xml) && FVUVeNFe->NotasFiscais().Count() > 0;
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    FVUVeNFe->NotasFiscais().Clear();
    Mensagem = QStringLiteral("Erro ao abrir o arquivo XML! Caminho: ") + path_xml;
    codigoRetorno = -1;
  }
  return ok;
}

// The component chooses the PDF's name itself, so the file is produced in the target folder first
// and then renamed to the name asked for.
void ImprimirNFCe::gravarPDF(const QString& caminho_pdf) {
  vvnLayouts::TVUVeNFeDANFCeFortes& danfe = FVUVeNFe->DanfeFortes();
  danfe.setPathPDF(QFileInfo(caminho_pdf).absolutePath());
  // The constructor turns the preview on for the printed receipt; a PDF run has to switch it off,
  // and it stays off for this worker.
  danfe.MostraPreview = false;
  danfe.MostraSetup = false;
  danfe.ImprimirDANFEPDF();
  QString escrito = danfe.ArquivoPDF();
  // When the component reports no file name, the name is rebuilt from the folder and the key, for
  // example <folder>/<key>-nfe.pdf.
  if (escrito.isEmpty()) {
    QString pasta = danfe.PathPDF();
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    escrito = pasta + FVUVeNFe->NotasFiscais().Items(0).NumID() + QStringLiteral("-nfe.pdf");
  }
  if (!QFile::exists(escrito)) throw std::runtime_error("PDF não gerado: " + escrito.toStdString());
  // When the component already used the requested name the work is done. Going on would delete the
  // PDF just written, since the next line clears the target.
  if (QFileInfo(escrito).absoluteFilePath() == QFileInfo(caminho_pdf).absoluteFilePath()) return;
  // QFile::rename does not overwrite, so a PDF from an earlier run has to go first.
  apagar(caminho_pdf);
  if (!QFile::rename(escrito, caminho_pdf))
    throw std::runtime_error("Não foi possível renomear o PDF para " + caminho_pdf.toStdString());
}

namespace {
// A print or PDF run: 1 when it went, else -1 with the error's text.
bool executarImpressao(const std::function<void()>& saida, int& codigoRetorno, QString& Mensagem) {
  try {
    saida();
    codigoRetorno = 1;
    return true;
  } catch (const std::exception& e) {
    codigoRetorno = -1;
    Mensagem = QString::fromUtf8(e.what());
    return false;
  }
}
}  // namespace

// Code and message are set on every way out: by carregar when the file does not load, by
// executarImpressao otherwise.
bool ImprimirNFCe::imprimir(const QString& path_xml, int& codigoRetorno, QString& Mensagem, bool imprimir_pdf,
                            const QString& caminho_pdf) {
  Mensagem.clear();
  if (imprimir_pdf) return imprimirPDF(path_xml, caminho_pdf, codigoRetorno, Mensagem);
  if (!carregar(path_xml, codigoRetorno, Mensagem)) return false;
  return executarImpressao([this] { FVUVeNFe->DanfeFortes().ImprimirDANFE(); }, codigoRetorno, Mensagem);
}

bool ImprimirNFCe::imprimirPDF(const QString& pXML, const QString& pNomePdf, int& codigoRetorno, QString& Mensagem) {
  if (!carregar(pXML, codigoRetorno, Mensagem)) return false;
  // pNomePdf is captured by reference, which holds because the lambda runs before this call
  // returns.
  return executarImpressao([this, &pNomePdf] { gravarPDF(pNomePdf); }, codigoRetorno, Mensagem);
}

namespace {
const char* const kSemXMLNoBanco = "XML não encontrado no banco de dados, verifique...";
}

bool GerarNFCe::Imprimir(int id_venda, int id_empresa, bool imprimir_pdf, const QString& caminho_pdf) {
  id_venda_ = id_venda;
  id_empresa_ = id_empresa;
  ImprimirNFCe imp;
  abrirSituacaoFiscal(id_venda_, id_empresa_);
  const QString arquivo = gravarXMLArmazenado(id_venda_);
  bool ok = false;
  if (!arquivo.isEmpty()) {
    mensagem.clear();
    ok = imp.imprimir(arquivo, codigoRet, mensagem, imprimir_pdf, caminho_pdf);
  } else {
    // 999 marks a sale without usable stored XML, apart from the -1 of a load or print that
    // failed.
    codigoRet = 999;
    mensagem = QString::fromUtf8(kSemXMLNoBanco);
  }
  // The work file goes whether or not the printing succeeded, and an empty path is ignored.
  apagar(arquivo);
  return ok;
}

// The PDF takes its name from the work file, hence from the digits of the document's key, with
// pPathPdf put in front of it.
bool GerarNFCe::ImprimirPDF(int id_venda, int id_empresa, const QString& pPathPdf) {
  id_venda_ = id_venda;
  id_empresa_ = id_empresa;
  ImprimirNFCe imp;
  abrirSituacaoFiscal(id_venda_, id_empresa_);
  const QString arquivo = gravarXMLArmazenado(id_venda_);
  if (arquivo.isEmpty()) {
    codigoRet = 999;
    mensagem = QString::fromUtf8(kSemXMLNoBanco);
    return false;
  }
  // The name glues to the path as given: a path without a final separator
  // joins the last folder's name.
  const QString pdf = pPathPdf + QFileInfo(arquivo).completeBaseName() + QStringLiteral(".PDF");
  mensagem.clear();
  return imp.imprimirPDF(arquivo, pdf, codigoRet, mensagem);
}
