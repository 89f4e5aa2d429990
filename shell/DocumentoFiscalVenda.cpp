/*
 * Stores and reads what a sale keeps about its fiscal document: key, series and number, the XML,
 * the contingency reason and the issuing company, plus the certificate settings of a company. The
 * XML can arrive in two ways: GravarXMLNFCeVenda tries at once and swallows failures, and
 * ImportarXMLNFCePendentes later looks for sales that have a key but no XML. That second path
 * depends on the key being on the sale, which GravarChaveNFCeVenda writes. Steps that must not
 * spoil the caller's transaction run in a savepoint of their own; the other routines let database
 * errors through.
 */
#include "shell/DocumentoFiscalVenda.h"

#include <QDirIterator>
#include <QFile>
#include <exception>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/security/Segredos.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// The file's bytes; false when it cannot be read.
bool LerArquivo(const QString& caminho, QByteArray& conteudo) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return false;
  conteudo = f.readAll();
  // readAll() reports no failure itself, so the error state is checked afterwards; otherwise a
  // file read only in part could be stored as the XML.
  return f.error() == QFileDevice::NoError;
}

// Handles no errors: an exception has to reach the import loop, which then keeps the file for a
// later pass.
void GravarXmlDaVenda(int idVenda, int idEmpresa, const QByteArray& xml) {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("UPDATE VENDA SET XML_NFCE = :XML WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("XML")).setAsBytes(xml);
  q->ParamByName(QStringLiteral("VENDA")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ExecSQL();
}

}  // namespace

// NFCE.XML is one fixed name without a sale id, so whatever the file holds at the moment of the
// call is stored in this sale.
void GravarXMLNFCeVenda(int idVenda) {
  if (idVenda <= 0) return;
  try {
    QByteArray xml;
    // Reading comes before the savepoint, so a missing file ends the call without touching the
    // database.
    if (!LerArquivo(app::resolve(QStringLiteral("NFCE.XML")), xml)) return;
    // Called inside the closing's transaction: a failure here undoes only this step.
    db::SavepointScope passo(frmmenu().Conexao());
    auto q = NovaQuery();
    DefinirSQL(*q, QStringLiteral("UPDATE VENDA SET XML_NFCE = :XML WHERE VEN_001 = :VENDA"));
    q->ParamByName(QStringLiteral("XML")).setAsBytes(xml);
    q->ParamByName(QStringLiteral("VENDA")).setAsInteger(idVenda);
    q->ExecSQL();
    // Reached only when the UPDATE succeeded; an exception skips it, and the unreleased scope
    // undoes the step.
    passo.release();
  } catch (const std::exception&) {
    // The XML is collected again later (ImportarXMLNFCePendentes); the
    // authorisation already happened and must not fail here.
  }
}

bool VendaPossuiXMLNFCe(int idVenda) {
  int n = 0;
  BuscarInteiro(n, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE VEN_001 = :VEN AND XML_NFCE IS NOT NULL"),
                ArrayDeVariant(idVenda));
  return n > 0;
}

// Needs both parts: a key with number 0 or NULL, or a number with a blank key, counts as no key.
bool VendaPossuiChaveNFCe(int idVenda) {
  int n = 0;
  BuscarInteiro(n,
                QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE VEN_001 = :VEN AND COALESCE(TRIM(VEN_038), '') <> '' "
                               "AND COALESCE(NUMERO_CUPOM, 0) > 0"),
                ArrayDeVariant(idVenda));
  return n > 0;
}

// The first complete key stays: once the sale has key and number, later calls change nothing. A
// call that stored number 0 does not count as complete, so the next one replaces it. The values
// carry no names and are listed in the order of the placeholders, which must be kept when the SQL
// changes.
void GravarChaveNFCeVenda(int idVenda, int iNumero, const QString& sChave, int iSerie, int idEmpresaEmissao) {
  if (idVenda <= 0 || VendaPossuiChaveNFCe(idVenda)) return;
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET VEN_038 = :CHAVE, VEN_036 = :SERIE, NUMERO_CUPOM = :NUMERO, "
                                       "EMPRESA_EMISSAO = :EMPRESA WHERE VEN_001 = :VENDA"),
                        ArrayDeVariant(sChave, QString::number(iSerie), iNumero, idEmpresaEmissao, idVenda));
}

void GravarJustificativaContingencia(const QString& sJustificativa, int idVenda) {
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET JUSTIFICATIVA_CONTINGENCIA = :JUST WHERE VEN_001 = :VENDA"),
                        ArrayDeVariant(sJustificativa, idVenda));
}

// A NULL column and a missing sale both answer false.
bool VendaNfceAntecipado(int idVenda) {
  bool antecipado = false;
  BuscarPermissao(antecipado, QStringLiteral("SELECT COALESCE(NFCE_ANTECIPADO, FALSE) FROM VENDA WHERE VEN_001 = :VEN"),
                  ArrayDeVariant(idVenda));
  return antecipado;
}

void CarregarCertificadoNFCe(QString& sArquivoPFX, QString& sSenha, QString& sNumeroSerie, QString& sIdToken,
                             QString& sToken, int idEmpresa) {
  // Clearing first means that an unknown company gives five empty texts and never the leftovers of
  // a company loaded before.
  sArquivoPFX.clear();
  sSenha.clear();
  sNumeroSerie.clear();
  sIdToken.clear();
  sToken.clear();
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("SELECT NFCE_ARQUIVOPFX, NFCE_SENHA, NFCE_NUMEROSERIE, NFCE_IDTOKEN, NFCE_TOKEN "
                                "  FROM EMPRESAS WHERE EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  if (q->IsEmpty()) return;
  sArquivoPFX = q->FieldByName(QStringLiteral("NFCE_ARQUIVOPFX")).AsString();
  // The password and the token go through seg::LerSegredo; the other three columns are handed out
  // as stored.
  sSenha = seg::LerSegredo(q->FieldByName(QStringLiteral("NFCE_SENHA")).AsString());
  sNumeroSerie = q->FieldByName(QStringLiteral("NFCE_NUMEROSERIE")).AsString();
  sIdToken = q->FieldByName(QStringLiteral("NFCE_IDTOKEN")).AsString();
  sToken = seg::LerSegredo(q->FieldByName(QStringLiteral("NFCE_TOKEN")).AsString());
}

// Answers the session's company unless there are several companies and the sale carries a merchant
// id other than that of company 1; then it answers 2. With "A" on company 1, a sale with "B" gives
// 2, while "A" or a blank id gives the session's company.
int EmpresaEmissoraVenda(int idVenda) {
  int empresa = Projeto.iEmp;
  try {
    db::SavepointScope passo(frmmenu().Conexao());
    int empresas = 0;
    BuscarInteiro(empresas, QStringLiteral("SELECT COUNT(*) FROM EMPRESAS"));
    if (empresas <= 1) return empresa;
    QString merchantVenda;
    BuscarTexto(merchantVenda, QStringLiteral("SELECT MERCHANT_ID FROM VENDA WHERE VEN_001 = :VEN"), ArrayDeVariant(idVenda));
    // The store of the main company: its online-channel merchant identifier.
    QString merchantPrincipal;
    BuscarTexto(merchantPrincipal, QStringLiteral("SELECT IFOOD_MERCHANTID FROM EMPRESAS WHERE EMP_001 = 1"));
    if (!merchantVenda.trimmed().isEmpty() && merchantVenda.trimmed() != merchantPrincipal.trimmed()) empresa = 2;
    passo.release();
  } catch (const std::exception&) {
    // keeps the company reached so far
  }
  return empresa;
}

// Reads the message of the session's company, even for a sale where EmpresaEmissoraVenda answers
// 2.
void BuscarMensagemFiscal(QString& sMensagem) {
  BuscarTexto(sMensagem, QStringLiteral("SELECT MENSAGEM_FISCAL FROM EMPRESAS WHERE EMP_001 = :EMP"),
              ArrayDeVariant(Projeto.iEmp));
}

void ImportarXMLNFCePendentes() {
  const QDateTime agora = app::agora();
  const QDate inicioMes = agora.addDays(-60).date();
  // The window starts on the first day of the month that lies 60 days back: on 15 May that is 16
  // March, so it starts on 1 March at 00:00.
  const QDateTime inicio(QDate(inicioMes.year(), inicioMes.month(), 1), QTime(0, 0));

  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("SELECT VEN_001, EMP_001, VEN_038 FROM VENDA "
                                " WHERE UPPER(TIPOFISCAL) = 'NFCE' "
                                "   AND COALESCE(TRIM(VEN_038), '') <> '' "
                                "   AND XML_NFCE IS NULL "
                                "   AND VEN_004 BETWEEN :INICIO AND :FIM "
                                " ORDER BY VEN_001"));
  q->ParamByName(QStringLiteral("INICIO")).setAsDateTime(inicio);
  q->ParamByName(QStringLiteral("FIM")).setAsDateTime(agora.addDays(1));
  q->Open();

  // With no sale pending the folder is not walked at all; otherwise it is walked once for all
  // sales.
  if (!q->IsEmpty()) {
    // Every file below the folder, compared in upper case; the real path is
    // kept to read and delete it.
    QStringList caminhos, maiusculos;
    QDirIterator it(app::resolve(QStringLiteral("NFCE\\NFCeVenda")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString caminho = it.next();
      caminhos << caminho;
      maiusculos << caminho.toUpper();
    }
    for (q->First(); !q->Eof(); q->Next()) {
      try {
        // Put in upper case to match maiusculos: key "abc1" looks for "ABC1-NFE.XML" anywhere in
        // the path.
        const QString nome =
            q->FieldByName(QStringLiteral("VEN_038")).AsString().trimmed().toUpper() + QStringLiteral("-NFE.XML");
        int achado = -1;
        for (int i = 0; i < maiusculos.size() && achado < 0; ++i)
          if (maiusculos[i].contains(nome)) achado = i;
        // The sale keeps its NULL XML_NFCE, so a later pass selects it again while it is within
        // the window.
        if (achado < 0) continue;
        QByteArray xml;
        if (!LerArquivo(caminhos[achado], xml)) continue;
        db::SavepointScope passo(frmmenu().Conexao());
        GravarXmlDaVenda(q->FieldByName(QStringLiteral("VEN_001")).AsInteger(),
                         q->FieldByName(QStringLiteral("EMP_001")).AsInteger(), xml);
        passo.release();
        // Deleted only after the savepoint is released, so a failed UPDATE leaves the file for
        // another try.
        QFile::remove(caminhos[achado]);
      } catch (const std::exception&) {
        // this sale waits for the next pass
      }
    }
  }

  // Runs even when nothing was pending and has no date limit. NULL in NFCE_CONTINGENCIA counts as
  // false and NULL in SIT_001 as 0, so those sales are included. It stands outside the try, so an
  // error here reaches the caller.
  ExecutaSQLTexto(
      QStringLiteral("UPDATE VENDA SET VEN_034 = NULL "
                     " WHERE COALESCE(TRIM(VEN_038), '') <> '' "
                     "   AND COALESCE(NFCE_CONTINGENCIA, FALSE) = FALSE "
                     "   AND COALESCE(SIT_001, 0) <> 2 "
                     "   AND UPPER(TIPOFISCAL) = 'NFCE'"));
}
