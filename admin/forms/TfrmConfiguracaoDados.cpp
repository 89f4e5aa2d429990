// The settings screen: loading every value on show and saving everything on
// confirm (the pages and rules are in TfrmConfiguracao.cpp).
#include <QTabBar>

#include "admin/forms/TfrmConfiguracao.h"
#include "common/BackupFtpConfig.h"
#include "platform/security/Segredos.h"
#include "platform/ui/Dialogs.h"
#include "shell/DailyLog.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Combo boxes of the generic load and save that keep their item index (the
// others keep their text), compared by upper-cased name.
const QStringList& listaIndices() {
  // Built once, on the first call, and already upper-cased, because the generic load and save look
  // it up with objectName().toUpper(). A name added here in mixed case still matches.
  static const QStringList l = [] {
    QStringList n{"cbSATRedeSeg",  "cbSATRedeProxy",   "cbNFCeTipoEmissaoSSLLib", "cbNFCeRegime",    "cbNFCeFormaEmissao",
                  "cbNFCeModeloDF", "cbNFCeTipoDanfe", "cbNFeTipoDanfe",          "cbNFCeVersaoDF",  "cbNFCECryptLib",
                  "cbNFCEHttpLib", "cbNFCEXmlSignLib", "cbECFModelo",             "cbECFParity",     "cbECFStopBits",
                  "cbECFHandShaking", "cbxGP",         "cbECFUF"};
    for (QString& s : n) s = s.toUpper();
    return n;
  }();
  return l;
}

// Shows a text in a combo box: the matching item, otherwise no item (and the
// text itself where text may be typed).
void textoCombo(QComboBox* cb, const QString& t) {
  // MatchFixedString alone ignores case, so the second flag makes the comparison exact. The whole
  // text must match: "9600" does not find "19200".
  const int i = cb->findText(t, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  cb->setCurrentIndex(i);
  // Must follow setCurrentIndex(i): selecting index -1 empties the edit part, so a text set
  // earlier would be lost.
  if (i < 0 && cb->isEditable()) cb->setEditText(t);
}

// A secret's field: the deciphered value, or, when the stored one does not
// decipher on this computer, nothing shown and the stored value kept for the
// save (an untouched field writes it back as it was).
void mostrarSegredo(QLineEdit* ed, const QString& armazenado) {
  QString claro;
  if (seg::AbrirSegredo(armazenado, claro)) {
    // An invalid QVariant removes the dynamic property. Without this, a field loaded a second time
    // with a readable value would still carry the old mark, and guardarSegredo would write the old
    // stored text back once the field was emptied.
    ed->setProperty("kvSegredoIlegivel", QVariant());
    ed->setText(claro);
  } else {
    // Keeps the stored text exactly as it was read, still enciphered, for guardarSegredo to
    // return.
    ed->setProperty("kvSegredoIlegivel", armazenado);
    ed->setText(QString());
  }
}

// Counterpart of mostrarSegredo. The kept text goes back only while the mark exists and the field
// is still empty. Anything typed wins over it and is enciphered as a new secret, and so is a
// readable secret that the user has edited.
QString guardarSegredo(const QLineEdit* ed) {
  const QVariant ilegivel = ed->property("kvSegredoIlegivel");
  if (ilegivel.isValid() && ed->text().isEmpty()) return ilegivel.toString();
  return seg::GuardarSegredo(ed->text());
}

// For number columns fed by free text: " 7 " gives 7, while "", "12a" and a number too large for
// an int all give 0.
int inteiroOuZero(const QString& t) {
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// The named keys that the show reads and the confirm writes in steps of their own.
bool passoProprio(const cfg::ChaveConfiguracao& c) {
  // Both loops over the catalogue skip these two. FormShow reads them in step 2 and confirmar
  // writes them in step 3, where the index of a combo box stands for a yes or no.
  return c.chave == QLatin1String("TAXAADICIONAL") || c.chave == QLatin1String("TAXAADICIONALCOMANDA");
}

}  // namespace

// ---------------------------------------------------------------- generic load and save

void TfrmConfiguracao::RecuperaValoresXML() {
  // Walks the whole widget tree, so a control on any page takes part once its Tag property is 1.
  // The key is its upper-cased object name, which means that renaming a control also changes the
  // key its value is stored under.
  for (QWidget* w : findChildren<QWidget*>()) {
    // A widget without the property yields an invalid QVariant, which converts to 0 and is
    // skipped.
    if (w->property("Tag").toInt() != 1) continue;
    const QString chave = w->objectName().toUpper();
    if (auto* ck = qobject_cast<QCheckBox*>(w)) {
      ck->setChecked(LerBoolean(chave, false));
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // A missing key selects the first item in an index box. In a text box it yields an empty
      // text, which normally leaves no item selected.
      if (listaIndices().contains(chave))
        cb->setCurrentIndex(LerInteger(chave, 0));
      else
        textoCombo(cb, LerString(chave, QString()));
    } else if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) {
      rg->setItemIndex(LerInteger(chave, 0));
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
      sp->setValue(LerInteger(chave, 0));
    } else if (auto* nu = qobject_cast<TEditNumero*>(w)) {
      nu->setValue(LerFloat(chave, 0));
    } else if (qobject_cast<TEditRotulado*>(w)) {
      // labelled edits: not handled
    } else if (auto* ed = qobject_cast<QLineEdit*>(w)) {
      // Only fields flagged with kvSegredo go through deciphering. SalvaValoresXML tests the same
      // flag, so both directions agree on the stored form.
      if (ed->property("kvSegredo").toBool())
        mostrarSegredo(ed, LerString(chave, QString()));
      else
        ed->setText(LerString(chave, QString()));
    }
  }
}

// Mirror of RecuperaValoresXML: the same Tag filter, the same keys and the same order of type
// tests. A control type handled in one must be handled alike in the other, or a key would be
// written in one form and read in another. The specific edit types are tested before QLineEdit, so
// that the plain text branch does not take them.
void TfrmConfiguracao::SalvaValoresXML() {
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->property("Tag").toInt() != 1) continue;
    const QString chave = w->objectName().toUpper();
    if (auto* ck = qobject_cast<QCheckBox*>(w)) {
      GravaBoolean(chave, ck->isChecked());
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // Has to use the same list as the load. A box moved in or out of listaIndices changes its
      // stored form from text to index or back, and values saved earlier are then read in the
      // wrong form.
      if (listaIndices().contains(chave))
        GravaInteger(chave, cb->currentIndex());
      else
        GravaString(chave, cb->currentText());
    } else if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) {
      GravaInteger(chave, rg->ItemIndex());
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
      GravaInteger(chave, sp->value());
    } else if (auto* nu = qobject_cast<TEditNumero*>(w)) {
      GravaFloat(chave, nu->Value());
    } else if (qobject_cast<TEditRotulado*>(w)) {
      // labelled edits: not handled
    } else if (auto* ed = qobject_cast<QLineEdit*>(w)) {
      GravaString(chave, ed->property("kvSegredo").toBool() ? guardarSegredo(ed) : ed->text());
    }
  }
}

// ---------------------------------------------------------------- named keys

void TfrmConfiguracao::lerChave(const cfg::ChaveConfiguracao& c, QWidget* w) {
  const QString& k = c.chave;
  // The catalogue's type decides how the value is stored, and the cast decides how the control
  // shows it. A null control, or one of a kind the type does not list, fails every cast and is
  // left alone.
  switch (c.tipo) {
    case cfg::Tipo::Logico:
      // Only the default "1" means true; any other default text, the empty one included, means
      // false.
      if (auto* ck = qobject_cast<QCheckBox*>(w)) ck->setChecked(LerBoolean(k, c.padrao == QLatin1String("1")));
      break;
    case cfg::Tipo::Inteiro:
      // Here a combo box goes by its index whatever listaIndices says, since that list only serves
      // the generic load and save. A default that is not a number converts to 0.
      if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setCurrentIndex(LerInteger(k, c.padrao.toInt()));
      else if (auto* sp = qobject_cast<QSpinBox*>(w)) sp->setValue(LerInteger(k, c.padrao.toInt()));
      else if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) rg->setItemIndex(LerInteger(k, c.padrao.toInt()));
      break;
    case cfg::Tipo::Decimal:
      // The fallback is a fixed 0; the catalogue's default is not consulted for decimals.
      if (auto* nu = qobject_cast<TEditNumero*>(w)) nu->setValue(LerFloat(k, 0));
      break;
    case cfg::Tipo::Texto:
      if (auto* cb = qobject_cast<QComboBox*>(w)) textoCombo(cb, LerString(k, c.padrao));
      else if (auto* ed = qobject_cast<QLineEdit*>(w)) ed->setText(LerString(k, c.padrao));
      break;
  }
}

// Accepts the same pairs of type and control as lerChave, so what one writes the other can show. A
// pair that fits no cast writes nothing, and the stored value stays as it was.
void TfrmConfiguracao::gravarChave(const cfg::ChaveConfiguracao& c, QWidget* w) {
  const QString& k = c.chave;
  switch (c.tipo) {
    case cfg::Tipo::Logico:
      if (auto* ck = qobject_cast<QCheckBox*>(w)) GravaBoolean(k, ck->isChecked());
      break;
    case cfg::Tipo::Inteiro:
      if (auto* cb = qobject_cast<QComboBox*>(w)) GravaInteger(k, cb->currentIndex());
      else if (auto* sp = qobject_cast<QSpinBox*>(w)) GravaInteger(k, sp->value());
      else if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) GravaInteger(k, rg->ItemIndex());
      break;
    case cfg::Tipo::Decimal:
      if (auto* nu = qobject_cast<TEditNumero*>(w)) GravaFloat(k, nu->Value());
      break;
    case cfg::Tipo::Texto:
      // Stores the visible text, so for an editable box this includes a typed text that matches no
      // item.
      if (auto* cb = qobject_cast<QComboBox*>(w)) GravaString(k, cb->currentText());
      else if (auto* ed = qobject_cast<QLineEdit*>(w)) GravaString(k, ed->text());
      break;
  }
}

// Every named key after the generic load, so the named key decides what a
// control with both shows.
void TfrmConfiguracao::carregarNomeadas() {
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    // Keys of other origins are not handled here; only those marked Nomeada or Gemea are tied to a
    // control through their catalogue entry.
    if (c.origem != cfg::Origem::Nomeada && c.origem != cfg::Origem::Gemea) continue;
    // Keys marked somenteGravada are written by gravarNomeadas but never shown from storage, so
    // their control keeps what the earlier steps gave it.
    if (c.somenteGravada || passoProprio(c)) continue;
    lerChave(c, Controle(c.chave));
  }
}

// Runs after SalvaValoresXML, so for a key that both write, the value written here stands. Unlike
// the load, it does not skip somenteGravada keys.
void TfrmConfiguracao::gravarNomeadas() {
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    if (c.origem != cfg::Origem::Nomeada && c.origem != cfg::Origem::Gemea) continue;
    if (passoProprio(c)) continue;
    gravarChave(c, Controle(c.chave));
  }
}

// ---------------------------------------------------------------- show

void TfrmConfiguracao::FormShow() {
  // 1. The look of the base form; SAT models; the fiscal pages that never show.
  TfrmPadrao::FormShow();
  pcFiscal->setCurrentIndex(0);
  for (const char* p : {"Fiscal/Email", "Fiscal/Arquivos"}) {
    QWidget* pagina = Pagina(QString::fromUtf8(p));
    // Hiding the tab leaves the page and its controls in the form, so findChildren still reaches
    // them in the generic load and save.
    pcFiscal->setTabVisible(pcFiscal->indexOf(pagina), false);
  }

  // 2. The service fee of the establishment and of order slips.
  FConfigComissao = LerTaxaComissaoEmpresa(conexao());
  // Item 0 means that the fee is charged, the meaning confirmar relies on when it saves. When it
  // is not charged, the box keeps the index it already has.
  if (FConfigComissao) cbTaxaAdicional->setCurrentIndex(0);
  if (LerBoolean(QStringLiteral("TAXAADICIONALCOMANDA"), false)) cbTaxaAdicionalComanda->setCurrentIndex(0);
  ativarPaginaModulos(QStringLiteral("Módulos/Balcão"));

  // 3.-4. The generic keys (the named ones follow in step 9).
  RecuperaValoresXML();

  // 5. Scale fallbacks.
  if (cbBalancaBaud->currentIndex() < 0) textoCombo(cbBalancaBaud, QStringLiteral("9600"));
  // Like the line before, this tests the index after the generic load, so it covers both a missing
  // key and a stored text that matches no item.
  if (cbBalancaDataBits->currentIndex() < 0) textoCombo(cbBalancaDataBits, QStringLiteral("8"));

  // 6. The company row, in edit state.
  qrEmpresa->Close();
  DefinirSQL(*qrEmpresa,
             QStringLiteral("SELECT E.*, C.CID_002 AS NOME_CIDADE, C.CID_003 AS COD_IBGE, ES.EST_003, P.PAI_002, "
                            "       U1.USU_002 AS USUARIO_CADASTRO, U2.USU_002 AS USUARIO_ALTERACAO "
                            "  FROM EMPRESAS E "
                            "  LEFT JOIN CIDADES C ON C.CID_001 = E.CID_001 "
                            "  LEFT JOIN ESTADOS ES ON ES.EST_001 = C.EST_001 "
                            "  LEFT JOIN PAISES P ON P.PAI_001 = ES.PAI_001 "
                            "  LEFT JOIN USUARIOS U1 ON U1.USU_001 = E.USU_001_1 "
                            "  LEFT JOIN USUARIOS U2 ON U2.USU_001 = E.USU_001_2 "
                            " WHERE E.EMP_001 = :ID"));
  // The row edited here is that of the session's company, Projeto.iEmp, whereas
  // CarregaDadosEmpresa and GravaDadosEmpresa work on the row with EMP_001 = 1.
  qrEmpresa->ParamByName(QStringLiteral("ID")).setAsInteger(Projeto.iEmp);
  // The row has to be open before the UPDATE is put together below, because FindField answers from
  // the columns this query returned.
  qrEmpresa->Open();
  // The row's columns that the screen edits go back with their current values
  // (the others keep theirs); an older database may lack some of them.
  {
    QStringList sets;
    // Two controls may edit the same column, and an UPDATE that assigns one column twice is
    // rejected by the database.
    camposEmpresa_.removeDuplicates();
    // Each column becomes its own parameter: taxa_juros gives "taxa_juros = :taxa_juros". Columns
    // that the database lacks are left out, so the statement remains valid there.
    for (const QString& campo : camposEmpresa_)
      if (qrEmpresa->FindField(campo)) sets << QStringLiteral("%1 = :%1").arg(campo);
    qrEmpresa->ModifySQL = sets.isEmpty() ? QString()
                                          : QStringLiteral("UPDATE EMPRESAS SET ") + sets.join(QStringLiteral(", ")) +
                                                QStringLiteral(" WHERE EMP_001 = :OLD_EMP_001");
  }
  for (const char* campo : {"comissao_vendedor", "taxa_juros", "juros_mora_valor", "juros_mora_percent"})
    if (db::Field* f = qrEmpresa->FindField(QString::fromLatin1(campo))) f->DisplayFormat = f->EditFormat = QStringLiteral("0.00");
  // confirmar posts the row only while its state is Edit, so this must come after Open.
  btAlterarClick();
  qrEmpresaTipoCalculoJurosChange();

  // 7. Enable and visibility rules.
  aplicarRegras();

  // 8. Web-service and SAT defaults for empty texts.
  const std::pair<QLineEdit*, const char*> padroes[] = {{edNFCeAguardar, "1"},
                                                       {edNFCeTentativas, "5"},
                                                       {edNFCeIntervalo, "1"},
                                                       {edNFCeTimeOut, "20"},
                                                       {edSATVersaoLayout, "00.07"}};
  // Needs the generic load to have run, as it fills only what that left empty. The named keys load
  // afterwards, so a named key on one of these fields has the last word.
  for (const auto& [edit, padrao] : padroes)
    if (edit->text().isEmpty()) edit->setText(QString::fromLatin1(padrao));

  // 9. The named keys, then the scale and drawer ports as stored texts.
  carregarNomeadas();
  textoCombo(cbBalancaPortaSerial, LerString(QStringLiteral("CBBALANCAPORTASERIAL"), QString()));
  // Comes after carregarNomeadas so that the stored text decides the selection, whatever that load
  // did with the box.
  textoCombo(cbPortaImpGaveta, LerString(QStringLiteral("CBPORTAIMPGAVETA"), QString()));

  // 10. The silent re-save shows no page.
  if (FModoImpressora)
    for (QTabWidget* abas : {pcPrincipal, pcModulos, pcFiscal, pcPerifericos}) abas->tabBar()->hide();

  // 11. Company row, account list and this computer's role.
  CarregaContaDevolucao();
  // Also runs after both loads of keys, so where a control has a key and a column of the company
  // row, the column decides what is shown.
  CarregaDadosEmpresa();
  CarregaTipoPC();

  // 12.
  db::Field* numero = qrEmpresa->Active() ? qrEmpresa->FindField(QStringLiteral("numero_nfce")) : nullptr;
  // The number as it was on opening. confirmar compares the field with it to decide whether a
  // change must be logged.
  FNumeroNfce = numero && !qrEmpresa->IsEmpty() ? numero->AsString() : QString();
  pcPrincipal->setCurrentIndex(0);
  ativarPaginaModulos(QStringLiteral("Módulos/Balcão"));

  // 13.
  AjustaSerieNumeroFiscal();
  CarregaSerieTerminal();

  // 14. "Desabilitar grid de produtos" is always saved off.
  ckbDesabilitarGridProdutos->setVisible(false);
  // Must stay behind all the loads, which could tick the box again; the confirm then saves it as
  // off.
  ckbDesabilitarGridProdutos->setChecked(false);

  // 15.
  ArredondarPainel(pnTitulo, 12);
  ArredondarPainel(pnBotoes, 12);
}

// ---------------------------------------------------------------- confirm

void TfrmConfiguracao::btConfirmarClick() {
  // In FModoSalvarImp the save runs without a user, so neither the question nor the check of the
  // couvert message may hold it up.
  if (!FModoSalvarImp) {
    if (!PerguntaSimNao(QStringLiteral("Confirma as alterações?"), QStringLiteral("ATENÇÃO"), true)) return;
    // The message is required only where its own option is ticked, and one made of spaces counts
    // as missing. Returning here leaves the screen open with nothing written.
    if ((ckCouvertComanda->isChecked() && edMensagemCouvertComanda->text().trimmed().isEmpty()) ||
        (ckCouvertMesa->isChecked() && edMensagemCouvertMesa->text().trimmed().isEmpty())) {
      ui::Informacao(QStringLiteral("É necessário informar a mensagem do couvert!"));
      return;
    }
  }
  try {
    confirmar();
  } catch (...) {
    // Nothing was kept: the company row may be posted again by the next confirm.
    btAlterarClick();
    throw;
  }
}

// Settings and company data are written as one unit: first everything inside the transaction, then
// the commit, then the held-back ini writes, and only then the values of the running session. A
// step that throws before the commit leaves the session as it was and reaches btConfirmarClick,
// which makes the row editable again.
void TfrmConfiguracao::confirmar() {
  // The ini writes wait until the database writes are committed; nothing of
  // either is kept when a step fails.
  LoteConfiguracoes lote;
  // These locals carry results out of the transaction block, so that Projeto and the daily log
  // change only after the commit.
  QString linhaLog;
  QString tefReq, tefRep, tefVias, sEmp, sFantasia;
  int tefTipo = 0;
  bool nomesEmpresa = false;
  {
    db::TransactionScope tx(conexao());

    // 3. The service fee (company-wide, EMPRESAS.TAXA_COMISSAO) and that of order slips.
    if (cbTaxaAdicional->currentIndex() >= 0) GravarTaxaComissaoEmpresa(conexao(), cbTaxaAdicional->currentIndex() == 0);
    // A box without a selection writes nothing and the stored choice remains. Otherwise item 0
    // saves true and any other item false.
    if (cbTaxaAdicionalComanda->currentIndex() >= 0)
      GravaBoolean(QStringLiteral("TAXAADICIONALCOMANDA"), cbTaxaAdicionalComanda->currentIndex() == 0);

    // 4.-6. (the five integer keys and the TEF keys are named keys, written in step 8)
    SalvaValoresXML();

    // 8. The named keys.
    gravarNomeadas();

    // 7. The session's TEF values as stored now.
    tefReq = LerString(QStringLiteral("TEF_REQ"), QString());
    // Read only after the named keys were written, so the session receives the values of this
    // confirm rather than those from before it.
    tefRep = LerString(QStringLiteral("TEF_REP"), QString());
    tefVias = LerString(QStringLiteral("TEF_VIAS"), QString());
    tefTipo = LerInteger(QStringLiteral("TEF_TIPO"), 0);

    // 9.-10. The company row.
    if (qrEmpresa->Active() && !qrEmpresa->IsEmpty()) {
      sEmp = qrEmpresa->FieldByName(QStringLiteral("emp_002")).AsString();
      sFantasia = qrEmpresa->FieldByName(QStringLiteral("emp_003")).AsString();
      nomesEmpresa = true;
    }
    if (qrEmpresa->Active() && (qrEmpresa->State() == db::DataSetState::Edit)) {
      // Moves what the bound controls still hold into the row; without it, Post could miss the
      // field edited last.
      dsEmpresa->UpdateRecord();
      const QString novo = edNumeroNFCe->text();
      // Prepared here but written after the commit, so a failed confirm logs no change. With 120
      // on opening and 150 now, the line reads "de [120] para [150]".
      if (novo != FNumeroNfce)
        linhaLog = QStringLiteral("Usuário [%1] alterou a numeração da NFCE de [%2] para [%3].")
                       .arg(Projeto.sUsuario, FNumeroNfce, novo);
      qrEmpresa->Post();
      // The posted row covers the columns in camposEmpresa_. This adds the columns whose controls
      // are filled by hand in CarregaDadosEmpresa.
      GravaDadosEmpresa();
    }

    // 11.
    AplicaTaxaServicoComissao();
    GravaTipoPC();
    GravaSerieTerminal();
    tx.commit();
  }
  // Placed after the commit on purpose: if a database step throws, this line is never reached and
  // the ini keeps its old values.
  lote.Gravar();

  Projeto.dTEF_REQ = tefReq;
  Projeto.dTEF_REP = tefRep;
  Projeto.dTEF_VIAS = tefVias;
  Projeto.dTEF_TIPO = tefTipo;
  if (nomesEmpresa) {
    Projeto.sEmp = sEmp;
    Projeto.sEmpFantasia = sFantasia;
  }
  if (!linhaLog.isEmpty()) GravarLogDiario(linhaLog, 0);
  // Makes the fee just saved the new reference, so that another confirm on this form does not take
  // it for a change again.
  FConfigComissao = LerTaxaComissaoEmpresa(conexao());
  // Marks the form as confirmed for whoever opened it, in the way edContaPadraoCPagarButtonClick
  // tests the Tag of its search form.
  Tag = 1;
  Close();
}

// ---------------------------------------------------------------- company row

void TfrmConfiguracao::CarregaContaDevolucao() {
  AbrirSQL(*qrContaDevolucao, QStringLiteral("SELECT * FROM CONTA ORDER BY DESCRICAO"));
  lcbContaDevolucao->setCurrentIndex(-1);
  int conta = 0;
  BuscarInteiro(conexao(), conta, QStringLiteral("SELECT conta_devolucao FROM EMPRESAS WHERE EMP_001 = :EMP"),
                ArrayDeVariant(Projeto.iEmp));
  // Selects by key, not by position. 0 stands for no account, which is also what GravaDadosEmpresa
  // stores when nothing is selected, so the box then stays empty.
  for (int i = 0; i < lcbContaDevolucao->count(); ++i)
    if (lcbContaDevolucao->keyAt(i).toInt() == conta && conta != 0) lcbContaDevolucao->setCurrentIndex(i);
}

void TfrmConfiguracao::CarregaDadosEmpresa() {
  auto q = NovaQuery(conexao());
  AbrirSQL(*q, QStringLiteral("SELECT * FROM EMPRESAS where emp_001 = 1"));
  // Filled before the check for an empty result, because GravaDadosEmpresa depends on this list to
  // know which columns it may write. Upper case makes the comparison there independent of how the
  // database spells the names.
  colunasEmpresa_.clear();
  for (const QString& n : q->FieldNames()) colunasEmpresa_ << n.toUpper();
  if (q->IsEmpty()) return;
  // Older databases lack some of the columns: those controls keep what they show.
  auto campo = [&](const char* nome) { return q->FindField(QString::fromLatin1(nome)); };
  auto texto = [&](const char* nome, QLineEdit* ed) {
    if (db::Field* f = campo(nome)) ed->setText(f->AsString());
  };
  auto segredo = [&](const char* nome, QLineEdit* ed) {
    if (db::Field* f = campo(nome)) mostrarSegredo(ed, f->AsString());
  };
  // A null column shows as unticked.
  auto logico = [&](const char* nome, QCheckBox* ck) {
    if (db::Field* f = campo(nome)) ck->setChecked(!f->IsNull() && f->AsBoolean());
  };
  logico("comandaweb_ativo", tgComandaWebAtivo);
  segredo("COMANDAWEB_TOKEN", edComandaWebToken);
  logico("IFOOD_ATIVO", tgIfoodAtivo);
  texto("IFOOD_MERCHANTID", edIfoodMerchantId);
  segredo("IFOOD_LOGIN", edIfoodLogin);
  segredo("IFOOD_SENHA", edIfoodSenha);
  segredo("IFOOD_TOKEN", edIfoodToken);
  // Shown for information: GravaDadosEmpresa writes neither this date nor IFOOD_TOKEN. A null date
  // empties the field instead of formatting an invalid one.
  if (db::Field* f = campo("IFOOD_VALIDADE"))
    edIfoodValidade->setText(f->IsNull() ? QString() : f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  // The columns count from 1 and the array from 0, so ECOMMERCE_ID1 goes to edEcommerceId[0] and
  // ECOMMERCE_ID10 to edEcommerceId[9].
  for (int i = 0; i < 10; ++i)
    if (db::Field* f = q->FindField(QStringLiteral("ECOMMERCE_ID%1").arg(i + 1))) edEcommerceId[i]->setText(f->AsString());
  logico("INTEGRACAO_ATIVO", tgIntegracaoAtivo);
  logico("INTEGRACAO_MOTOBOY_APP", tgIntegracaoMotoboyApp);
  if (db::Field* f = campo("horario_bkp"); f && !f->AsString().trimmed().isEmpty()) {
    // A damaged text shows no hours (and is replaced by the next confirm)
    // instead of keeping the screen from opening.
    try {
      // Throws ErroHorarioBackup on a text it cannot read. That happens before any field is
      // touched, so the three hours stay as they were.
      const TBackupFtpConfig horarios = TBackupFtpConfig::FromJsonString(f->AsString());
      QLineEdit* const edits[] = {edHorario1, edHorario2, edHorario3};
      for (int i = 0; i < 3; ++i)
        if (horarios.slot(i + 1)) edits[i]->setText(horarios.slot(i + 1)->Hora);
    } catch (const ErroHorarioBackup&) {
    }
  }
  texto("RESPTEC_CNPJ", edRespTecCnpj);
  texto("RESPTEC_EMAIL", edRespTecEmail);
  texto("RESPTEC_FONE", edRespTecFone);
  texto("RESPTEC_CONTATO", edRespTecContato);
  texto("RESPTEC_IDCSRT", edRespTecIdCsrt);
  texto("RESPTEC_HASHCSRT", edRespTecHashCsrt);
  texto("NFCE_IDTOKEN", edNFCeIdToken);
  segredo("NFCE_TOKEN", edNFCeToken);
  texto("NFCE_ARQUIVOPFX", edNFCeCaminhoCertificado);
  texto("NFCE_NUMEROSERIE", edNFCeNumSerieCertificado);
  segredo("NFCE_SENHA", edNFCeSenhaCertificado);
  texto("NFCE_CONTADOR_CNPJ", edContadorCPF);
  texto("id_conta_padrao_cpagar_nfe", edContaPadraoCPagar);
}

// Inverse of the reading in CarregaDadosEmpresa: the three fields fill slots 1 to 3 in order, and
// the result is the text for the horario_bkp column.
QString TfrmConfiguracao::MontaHorariosBackup() const {
  TBackupFtpConfig c;
  QLineEdit* const edits[] = {edHorario1, edHorario2, edHorario3};
  for (int i = 0; i < 3; ++i) {
    THorario h;
    // A blank masked edit holds only its separator.
    h.Hora = edits[i]->text() == QLatin1String(":") ? QString() : edits[i]->text();
    // Set for blank hours too: with 08:00 in the first field and ":" in the second, slot 2 has an
    // empty Hora and still Ativo 1.
    h.Ativo = 1;
    c.slot(i + 1) = h;
  }
  return c.ToJsonString();
}

// Gathers the assignments first and sends them as one UPDATE. It needs colunasEmpresa_ from
// CarregaDadosEmpresa; if that list is empty, every column is dropped and nothing is written.
void TfrmConfiguracao::GravaDadosEmpresa() {
  // Column name -> value, for the columns this database has.
  QStringList sets;
  QVariantList valores;
  auto coluna = [&](const char* nome, const QVariant& valor) {
    const QString c = QString::fromLatin1(nome).toUpper();
    if (!colunasEmpresa_.contains(c)) return;
    // The parameter number is the position its value is about to take, so this must come before
    // the append below. The third accepted column gets :P2, and a skipped column uses up no
    // number.
    sets << QStringLiteral("%1 = :P%2").arg(c).arg(valores.size());
    valores << valor;
  };
  coluna("comandaweb_ativo", tgComandaWebAtivo->isChecked());
  coluna("COMANDAWEB_TOKEN", guardarSegredo(edComandaWebToken));
  coluna("IFOOD_ATIVO", tgIfoodAtivo->isChecked());
  coluna("IFOOD_MERCHANTID", edIfoodMerchantId->text());
  coluna("IFOOD_LOGIN", guardarSegredo(edIfoodLogin));
  coluna("IFOOD_SENHA", guardarSegredo(edIfoodSenha));
  for (int i = 0; i < 10; ++i) {
    // The byte array needs a name of its own so that the pointer from constData() stays valid
    // during the call.
    const QByteArray nome = QStringLiteral("ECOMMERCE_ID%1").arg(i + 1).toLatin1();
    coluna(nome.constData(), inteiroOuZero(edEcommerceId[i]->text()));
  }
  // Saved as off by every confirm; no control stands behind this column.
  coluna("ECOMMERCE_ATIVO", false);
  coluna("INTEGRACAO_ATIVO", tgIntegracaoAtivo->isChecked());
  coluna("INTEGRACAO_MOTOBOY_APP", tgIntegracaoMotoboyApp->isChecked());
  coluna("horario_bkp", MontaHorariosBackup());
  coluna("RESPTEC_CNPJ", edRespTecCnpj->text());
  coluna("RESPTEC_EMAIL", edRespTecEmail->text());
  coluna("RESPTEC_FONE", edRespTecFone->text());
  coluna("RESPTEC_CONTATO", edRespTecContato->text());
  coluna("RESPTEC_IDCSRT", edRespTecIdCsrt->text());
  coluna("RESPTEC_HASHCSRT", edRespTecHashCsrt->text());
  coluna("NFCE_IDTOKEN", edNFCeIdToken->text());
  coluna("NFCE_TOKEN", guardarSegredo(edNFCeToken));
  coluna("NFCE_ARQUIVOPFX", edNFCeCaminhoCertificado->text());
  coluna("NFCE_NUMEROSERIE", edNFCeNumSerieCertificado->text());
  coluna("NFCE_SENHA", guardarSegredo(edNFCeSenhaCertificado));
  coluna("NFCE_CONTADOR_CNPJ", edContadorCPF->text());
  coluna("id_conta_padrao_cpagar_nfe", inteiroOuZero(edContaPadraoCPagar->text()));
  const QVariant conta = lcbContaDevolucao->currentIndex() >= 0 ? lcbContaDevolucao->keyAt(lcbContaDevolucao->currentIndex())
                                                                  : QVariant();
  coluna("CONTA_DEVOLUCAO", conta.isValid() && !conta.isNull() ? conta.toInt() : 0);
  coluna("DES_ABER_AUTO", ckDesabiltaAberturaAuto->isChecked());
  // With none of the columns present, the UPDATE would have an empty SET list and fail.
  if (sets.isEmpty()) return;
  ExecutarSQLParametros(conexao(), QStringLiteral("UPDATE EMPRESAS SET ") + sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE EMP_001 = 1"),
                        valores);
}

void TfrmConfiguracao::edContaPadraoCPagarButtonClick() {
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("select id_conta, descricao, cast(fn_situacoes(id_situacao) as varchar(100)) "
                                         "as situacao from conta"),
                          {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Status")}, 0, 1,
                          QStringLiteral(" id_situacao=4 and b_pagar and id_empresa=%1").arg(Projeto.iEmp),
                          TfrmBuscaRegistro::LarguraPadrao, TfrmBuscaRegistro::AlturaPadrao);
  ExibirModal(busca);
  // Leaving the search without a choice keeps both the account and the description shown beside
  // it.
  if (busca.Tag != 1) return;
  edContaPadraoCPagar->setText(busca.valor_retorno.toString());
  QString descricao;
  // The search hands back just the id, so the description for the label is read separately.
  BuscarTexto(conexao(), descricao, QStringLiteral("select descricao from conta where id_conta = :ID"),
              ArrayDeVariant(busca.valor_retorno.toInt()));
  lbContaPadraoCPagar->setText(descricao);
}

// ---------------------------------------------------------------- service fee

void TfrmConfiguracao::AplicaTaxaServicoComissao() {
  // confirmar has already written the new choice on this connection, so this reads the new value,
  // while FConfigComissao still holds the one from before.
  const bool agora = LerTaxaComissaoEmpresa(conexao());
  // Skips the ALTER TABLE when nothing changed; it would otherwise lock the sales table on every
  // confirm.
  if (agora == FConfigComissao) return;
  if (agora) {
    // A column default affects only rows inserted later without a value of their own, so sales
    // already recorded keep their percentage.
    ExecutaSQLTexto(conexao(), QStringLiteral("ALTER TABLE public.venda ALTER COLUMN perc_comissao SET DEFAULT 10"));
    return;
  }
  ExecutaSQLTexto(conexao(), QStringLiteral("ALTER TABLE public.venda ALTER COLUMN perc_comissao SET DEFAULT 0"));
  // Switching the fee off also clears it on existing sales of type 'M'. The outer parentheses
  // matter: they apply the 'M' condition to both alternatives, the SIT_001 list and the pair of
  // SIT_001 and VEN_015.
  ExecutaSQLTexto(conexao(), QStringLiteral("UPDATE VENDA SET PERC_COMISSAO = 0 "
                                            " WHERE VEN_024 = 'M' AND (SIT_001 IN (8, 21) OR (SIT_001 = 1 AND VEN_015 = 1))"));
}

// ---------------------------------------------------------------- this computer

void TfrmConfiguracao::CarregaTipoPC() { cbTipoPC->setCurrentIndex(LerTipoPC()); }

// The index itself is what gets stored, so reordering the items of cbTipoPC would change the
// meaning of values already saved.
void TfrmConfiguracao::GravaTipoPC() { GravarTipoPC(cbTipoPC->currentIndex()); }

namespace {
// TERMINAL with its NFC-e series and number (an older database, upgraded from
// far behind, reaches the re-save of its settings before they exist).
bool terminalComSerie(db::Connection& c) {
  int n = 0;
  BuscarInteiro(c, n,
                QStringLiteral("select count(*) from information_schema.columns where table_schema = 'public' "
                               "and table_name = 'terminal' and column_name in ('serie_nfce', 'numero_nfce', 'nome')"));
  // All three columns must exist; a table with just one or two of them counts as lacking the
  // series.
  return n == 3;
}
}  // namespace

void TfrmConfiguracao::CarregaSerieTerminal() {
  // Remembered for GravaSerieTerminal, which skips its UPDATE when the columns are absent.
  terminalComSerie_ = terminalComSerie(conexao());
  if (!terminalComSerie_) return;
  auto q = NovaQuery(conexao());
  AbrirSQL(*q, QStringLiteral("SELECT * FROM TERMINAL WHERE NOME = :NOM"), ArrayDeVariant(NomeTerminal()));
  // A computer without a row in TERMINAL is treated like one with series 0.
  const int serie = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("SERIE_NFCE")).AsInteger();
  edSerieTerminal->setText(QString::number(serie));
  // Only a series of its own gives the terminal a number of its own. With series 3 the terminal's
  // NUMERO_NFCE is shown; with 0 the number comes from the company row below.
  if (serie != 0) {
    edNumeroTerminal->setText(q->FieldByName(QStringLiteral("NUMERO_NFCE")).AsString());
    return;
  }
  QString numero;
  BuscarTexto(conexao(), numero, QStringLiteral("SELECT numero_nfce FROM EMPRESAS WHERE EMP_001 = 1"));
  edNumeroTerminal->setText(numero);
}

void TfrmConfiguracao::GravaSerieTerminal() {
  if (!terminalComSerie_) return;
  // Updates an existing row only: a computer not listed in TERMINAL gets none. With series 0 the
  // company's number on display is stored here as well, but CarregaSerieTerminal ignores it as
  // long as the series stays 0.
  ExecutarSQLParametros(conexao(), QStringLiteral("UPDATE TERMINAL SET SERIE_NFCE = :SER, NUMERO_NFCE = :NUM WHERE NOME = :NOM"),
                        ArrayDeVariant(inteiroOuZero(edSerieTerminal->text()), inteiroOuZero(edNumeroTerminal->text()),
                                       NomeTerminal()));
}
