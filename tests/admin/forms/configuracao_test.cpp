// The settings screen: every key of the catalogue loaded and saved, the
// company row, the terminal row, the service fee, secrets and the all-or-nothing confirm.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTabBar>

#include "admin/RegravarConfiguracoes.h"
#include "admin/forms/TfrmConfiguracao.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/Aparencia.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using cfg::ChaveConfiguracao;
using cfg::Controle;
using cfg::Origem;

// Resets the shared rows, opens the settings screen, answers its confirm and reads back what was
// written. Most tests open the screen with abrir, change controls, run confirmar and then compare
// configuracao.ini, config.ini or the empresas row through the helpers below. These helpers go to
// the file or the database on every call, so an assertion sees what was stored and not what the
// screen still holds in memory.
class ConfiguracaoTest : public kvtest::DbTest {
 protected:
  // The base class goes first because the script below already needs conn(), and the QApplication
  // must exist before a test builds its first widget. The user name set here is the one the
  // numbering test later looks for in the log line.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    Projeto.sUsuario = QStringLiteral("GERENTE");
    // The suite shares its database: each test starts from the same rows.
    conn().execScript(QStringLiteral(
        "drop trigger if exists falha_terminal on terminal; delete from terminal; "
        "delete from venda where ven_001 between 900 and 999; "
        "alter table venda alter column perc_comissao set default 0; "
        "update empresas set taxa_comissao = false, numero_nfce = 100, serie_nfce = 1, horario_bkp = null, "
        "       nfce_senha = null, nfce_token = null, ifood_login = null, ifood_senha = null, comandaweb_token = null, "
        "       resptec_cnpj = null where emp_001 = 1"));
  }
  // Takes back the fixed time that the numbering test sets. It is done here and not at the end of
  // that test, because TearDown also runs after a fatal assertion has left the test body early.
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }

  // FormShow is called by hand because the dialog is not executed here. The second argument picks
  // one inner page of "Módulos", as FieldRules does with 3; these tests pass -1. The caller owns
  // the screen, so a closing brace destroys it and the next abrir has to load from what was
  // stored.
  std::unique_ptr<TfrmConfiguracao> abrir() {
    auto f = std::make_unique<TfrmConfiguracao>(nullptr, -1);
    f->FormShow();
    return f;
  }
  // Confirms as the user does: answers Yes to the question.
  void confirmar(TfrmConfiguracao& f) {
    // The answer must be queued before the click: btConfirmarClick asks its question and finishes
    // the save within that one call, which leaves no moment to answer afterwards.
    dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
    f.btConfirmarClick();
  }
  ini::IniFile configuracao() const { return ini::IniFile(ArquivoConfiguracao()); }
  // The marker returned for a missing key tells "not in the file" apart from "stored empty", which
  // an empty default would mix up.
  QString geral(const QString& chave) const {
    return configuracao().ReadString(QStringLiteral("GERAL"), chave, QStringLiteral("<ausente>"));
  }
  // A file that cannot be opened gives empty bytes, the same as an empty file. Checks that some
  // text is absent therefore also pass when the file does not exist; where existence matters the
  // tests ask QFile::exists.
  QByteArray arquivo(const QString& nome) const {
    QFile f(programDir() + QLatin1Char('/') + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Replaces the whole file. The bytes go out unchanged, so the CRLF line ends in the seeds stay
  // as typed, and the QFile destructor closes the file before the caller opens a screen. A failed
  // ASSERT_TRUE returns from this helper but does not stop the calling test.
  void gravarArquivo(const QString& nome, const QByteArray& bytes) {
    QFile f(programDir() + QLatin1Char('/') + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // The argument is pasted into the SELECT list, so it may be an expression as well as a column,
  // for example the coalesce used in the failing-write test. The cast to text makes booleans come
  // back as "true" and "false".
  QString empresa(const QString& coluna) {
    QString v;
    BuscarTexto(conn(), v, QStringLiteral("select %1::text from empresas where emp_001 = 1").arg(coluna));
    return v;
  }
  // The default of a column shows in no existing row, so it is read from the catalogue, as the
  // text of its expression: "0", "7" or "10" in these tests.
  QString padraoPercComissao() {
    QString v;
    BuscarTexto(conn(), v,
                QStringLiteral("select column_default from information_schema.columns where table_name = 'venda' "
                               "and column_name = 'perc_comissao'"));
    return v;
  }

  // GoogleTest builds a new fixture object for every test, so the queued answers and the list in
  // shown() start afresh and its size counts the dialogs of one test.
  ScriptedDialogs dialogos;
};

// The keys that the confirm writes to configuracao.ini (the service fee lives in EMPRESAS).
bool naIni(const ChaveConfiguracao& c) { return c.origem != Origem::Loja && c.chave != QLatin1String("TAXAADICIONAL"); }

// Decimal keys are compared as numbers, so "12,5" and "12,50" count as equal. The two fallbacks
// differ on purpose: when neither text can be parsed the comparison is -1 against -2 and fails,
// instead of passing on two unreadable values.
bool mesmoValor(const ChaveConfiguracao& c, const QString& lido, const QString& esperado) {
  if (c.tipo == cfg::Tipo::Decimal) return txt::StrToFloatDef(lido, -1) == txt::StrToFloatDef(esperado, -2);
  return lido == esperado;
}

TEST_F(ConfiguracaoTest, AFreshStoreIsWrittenWithEveryKeyAtItsLoadDefault) {
  auto f = abrir();
  // What the fresh screen shows.
  EXPECT_EQ(f->edNFCeTimeOut->text(), QStringLiteral("20"));
  EXPECT_EQ(f->edNFCeTentativas->text(), QStringLiteral("5"));
  EXPECT_EQ(f->edSATVersaoLayout->text(), QStringLiteral("00.07"));
  EXPECT_EQ(f->cbBalancaBaud->currentText(), QStringLiteral("9600"));
  EXPECT_EQ(f->ControleDe<QSpinBox>(QStringLiteral("EDNFCENUMEROVIAS"))->value(), 1);
  EXPECT_EQ(f->cbTaxaAdicional->currentText(), QStringLiteral("Não"));
  confirmar(*f);
  // Tag is how the tests see the outcome: 1 after a completed confirm, still 0 after a refused,
  // rejected or failed one.
  EXPECT_EQ(f->Tag, 1);

  int escritas = 0;
  // Twin keys pass the filter as well, so each of them has to be in the file with its own default,
  // not just the key that owns the control.
  for (const ChaveConfiguracao& c : cfg::Catalogo()) {
    if (!naIni(c)) continue;
    ++escritas;
    const QString lido = geral(c.chave);
    EXPECT_TRUE(mesmoValor(c, lido, c.padrao)) << c.chave.toStdString() << ": " << lido.toStdString();
  }
  // Keeps the loop from passing on nothing: an empty catalogue or a filter that skips too much
  // would otherwise leave no assertion to fail.
  EXPECT_GT(escritas, 300);
  // Keys the store only knows are not the screen's.
  EXPECT_EQ(geral(QStringLiteral("PRODUCAO_TICKET")), QStringLiteral("<ausente>"));
  // A key written twice in two spellings is one line.
  EXPECT_EQ(arquivo(QStringLiteral("configuracao.ini")).count("CKIMPRIMEPEDIDOSCOZINHA="), 1);
  EXPECT_EQ(ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("SISTEMA_TIPOPC"), QStringLiteral("TIPOPC"), "?"),
            QStringLiteral("0"));
  EXPECT_EQ(empresa(QStringLiteral("taxa_comissao")), QStringLiteral("false"));
  EXPECT_EQ(empresa(QStringLiteral("ecommerce_ativo")), QStringLiteral("false"));
  // The one dialog is the question that confirmar answers; a successful save shows no further
  // message.
  EXPECT_EQ(dialogos.shown().size(), 1u);
}

// A value other than the load default for the control of a key, set as the user
// would; returns the text the key must then hold in the store.
QString mudar(TfrmConfiguracao& f, const ChaveConfiguracao& c) {
  // One branch for each kind of control. A key without a control gives a null pointer, every
  // qobject_cast of it is null too, and the function ends by returning an empty string.
  QWidget* w = f.Controle(c.chave);
  if (auto* ck = qobject_cast<QCheckBox*>(w)) {
    ck->setChecked(true);
    return QStringLiteral("1");
  }
  if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // In a yes/no combo the first entry, index 0, is the one stored as "1". Its index is therefore
    // not the stored value, unlike the integer combos further down.
    if (c.controle == Controle::SimNao) {
      cb->setCurrentIndex(0);
      return QStringLiteral("1");
    }
    // A combo whose catalogue entry lists no items may be empty, and then count() - 1 would be -1
    // and select nothing, so a text is typed instead. It takes the end of the key, so that most
    // keys get different texts and a value stored under the wrong key shows up.
    if (c.controle == Controle::ComboTexto && c.itens.isEmpty()) {
      cb->setEditText(QStringLiteral("X") + c.chave.right(3));
      return cb->currentText();
    }
    // Integer keys hold the position and text keys the caption: with four entries the last one is
    // stored as "3" for an integer key, and as its own text otherwise.
    cb->setCurrentIndex(cb->count() - 1);
    return c.tipo == cfg::Tipo::Inteiro ? QString::number(cb->count() - 1) : cb->currentText();
  }
  if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) {
    rg->setItemIndex(rg->Quantidade() - 1);
    return QString::number(rg->Quantidade() - 1);
  }
  if (auto* sp = qobject_cast<QSpinBox*>(w)) {
    // The maximum lies within the control's range, so the control does not clip it and the
    // expected text is exactly what was set.
    sp->setValue(sp->maximum());
    return QString::number(sp->maximum());
  }
  if (auto* nu = qobject_cast<TEditNumero*>(w)) {
    // The expected text has a decimal comma. For keys of the decimal type mesmoValor compares the
    // number, so the count of decimals written does not matter.
    nu->setValue(12.5);
    return QStringLiteral("12,5");
  }
  if (auto* ed = qobject_cast<QLineEdit*>(w)) {
    // A digits-only field that already shows a default keeps it, and an empty one gets 42. Other
    // fields get "v" and the first twelve letters of the key: EDNFCEPASTACA becomes vEDNFCEPASTAC.
    // The text is read back from the field and not assumed, since a line edit with a maximum
    // length cuts what it is given.
    if (ed->text().isEmpty() || !c.digitos) ed->setText(c.digitos ? QStringLiteral("42") : QStringLiteral("v") + c.chave.left(12));
    return ed->text();
  }
  return {};
}

TEST_F(ConfiguracaoTest, EveryChangedValueSurvivesAReload) {
  QHash<QString, QString> esperado;
  {
    // The inner scope destroys this screen before anything is compared, so the values checked
    // below can come from the stores alone.
    auto f = abrir();
    for (const ChaveConfiguracao& c : cfg::Catalogo()) {
      // Twin keys are left out because they have no value of their own to set; their expected
      // values are worked out from their base key after the confirm.
      if (c.origem == Origem::Loja || c.origem == Origem::Gemea) continue;
      if (c.chave == QLatin1String("CKBDESABILITARGRIDPRODUTOS")) continue;  // always saved off
      esperado.insert(c.chave, mudar(*f, c));
    }
    confirmar(*f);
  }
  // The named keys of a control hold its value in their own kind.
  for (const ChaveConfiguracao& c : cfg::Catalogo())
    if (c.origem == Origem::Gemea && c.chave != QLatin1String("MESAS_DESABILITAR_GRID")) {
      const ChaveConfiguracao* base = cfg::Procurar(c.gemea);
      QString v = esperado.value(c.gemea);
      // An integer twin of a text key stores the position of the chosen text in the base key's
      // list. If the list is A, B, C and C was chosen, the base key holds "C" and the twin holds
      // "2".
      if (c.tipo == cfg::Tipo::Inteiro && base->tipo == cfg::Tipo::Texto) v = QString::number(base->itens.indexOf(v));
      esperado.insert(c.chave, v);
    }

  for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
    const ChaveConfiguracao& c = *cfg::Procurar(it.key());
    // This key is not in configuracao.ini. Its value goes to a boolean column of the company row,
    // so the "1" returned by mudar has to appear there as "true".
    if (c.chave == QLatin1String("TAXAADICIONAL")) {
      EXPECT_EQ(empresa(QStringLiteral("taxa_comissao")), QStringLiteral("true"));
      continue;
    }
    // A secret's raw text cannot equal what was typed. The file is checked for the stored-secret
    // form, and the typed text is compared after reading it through the deciphering function.
    if (c.segredo) {
      EXPECT_TRUE(seg::EhSegredoGuardado(geral(c.chave))) << c.chave.toStdString();
      EXPECT_EQ(LerSegredoConfiguracao(c.chave), it.value()) << c.chave.toStdString();
      continue;
    }
    EXPECT_TRUE(mesmoValor(c, geral(c.chave), it.value()))
        << c.chave.toStdString() << ": " << geral(c.chave).toStdString() << " <> " << it.value().toStdString();
  }

  // A new screen shows every value again.
  auto g = abrir();
  for (const ChaveConfiguracao& c : cfg::Catalogo()) {
    if (c.origem == Origem::Loja || c.origem == Origem::Gemea || c.chave == QLatin1String("CKBDESABILITARGRIDPRODUTOS"))
      continue;
    QWidget* w = g->Controle(c.chave);
    const QString v = esperado.value(c.chave);
    // Declared ahead of the chain because three branches use it. The yes/no branch must come
    // before the integer one: such a combo stands at index 0 while its key holds "1", so comparing
    // the index with the stored number would fail.
    auto* cb = qobject_cast<QComboBox*>(w);
    if (auto* ck = qobject_cast<QCheckBox*>(w)) {
      EXPECT_TRUE(ck->isChecked()) << c.chave.toStdString();
    } else if (cb && c.controle == Controle::SimNao) {
      EXPECT_EQ(cb->currentIndex(), 0) << c.chave.toStdString();
    } else if (cb && c.tipo == cfg::Tipo::Inteiro) {
      EXPECT_EQ(cb->currentIndex(), v.toInt()) << c.chave.toStdString();
    } else if (cb) {
      EXPECT_EQ(cb->currentText(), v) << c.chave.toStdString();
    } else if (auto* rg = qobject_cast<TGrupoOpcoes*>(w)) {
      EXPECT_EQ(rg->ItemIndex(), v.toInt()) << c.chave.toStdString();
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
      EXPECT_EQ(sp->value(), v.toInt()) << c.chave.toStdString();
    } else if (auto* nu = qobject_cast<TEditNumero*>(w)) {
      EXPECT_DOUBLE_EQ(nu->Value(), 12.5) << c.chave.toStdString();
    } else if (auto* ed = qobject_cast<QLineEdit*>(w)) {
      EXPECT_EQ(ed->text(), v) << c.chave.toStdString();
    }
  }
}

TEST_F(ConfiguracaoTest, TheContingencyKeysAndTheTrustedAuthoritiesAreOnTheFiscalPages) {
  // Every key the checkout's closing and the NFC-e read for contingency, and
  // the further authorities of the fiscal web services, are shown and saved.
  struct Caso {
    // The page, group and caption texts hold accented letters and are converted from UTF-8 below;
    // read as Latin-1, each accented letter would turn into two wrong characters. The keys are
    // plain ASCII.
    const char *chave, *pagina, *grupo, *legenda;
  } casos[] = {
      {"CKNFCEEMITIREMCONTINGENCIA", "Fiscal/Dados NFCe", "NFCe", "Sempre emitir em contingência"},
      {"CKNFCESUGERIRCONTINGENCIA", "Fiscal/Dados NFCe", "NFCe", "Sugerir emitir em contingência na ocorrência de erros"},
      {"EDNFCEJUSTIFICATIVACONTINGENCIA", "Fiscal/Dados NFCe", "NFCe", "Justificativa de contingência:"},
      {"EDNFCEARQUIVOCA", "Fiscal/WebService", "Autoridades certificadoras", "Arquivo de autoridades"},
      {"EDNFCEPASTACA", "Fiscal/WebService", "Autoridades certificadoras", "Pasta de autoridades"},
  };
  auto f = abrir();
  for (const Caso& c : casos) {
    const ChaveConfiguracao* k = cfg::Procurar(QString::fromLatin1(c.chave));
    // Fatal, unlike the checks after it, because the next lines dereference k.
    ASSERT_NE(k, nullptr) << c.chave;
    EXPECT_EQ(k->pagina, QString::fromUtf8(c.pagina)) << c.chave;
    EXPECT_EQ(k->grupo, QString::fromUtf8(c.grupo)) << c.chave;
    EXPECT_EQ(k->legenda, QString::fromUtf8(c.legenda)) << c.chave;
    EXPECT_TRUE(k->visivel) << c.chave;
    EXPECT_NE(f->Controle(k->chave), nullptr) << c.chave;
  }
  f->ControleDe<QCheckBox>(QStringLiteral("CKNFCESUGERIRCONTINGENCIA"))->setChecked(true);
  f->ControleDe<QLineEdit>(QStringLiteral("EDNFCEJUSTIFICATIVACONTINGENCIA"))->setText(QStringLiteral("Sem rede na loja agora"));
  f->ControleDe<QLineEdit>(QStringLiteral("EDNFCEPASTACA"))->setText(QStringLiteral("ICP-Brasil"));
  confirmar(*f);
  // The default passed is false, so a true result has to come from the stored key.
  EXPECT_TRUE(LerConfiguracaoBoolean(QStringLiteral("CKNFCESUGERIRCONTINGENCIA"), QString(), false));
  EXPECT_EQ(geral(QStringLiteral("EDNFCEJUSTIFICATIVACONTINGENCIA")), QStringLiteral("Sem rede na loja agora"));
  EXPECT_EQ(geral(QStringLiteral("EDNFCEPASTACA")), QStringLiteral("ICP-Brasil"));
}

TEST_F(ConfiguracaoTest, HiddenControlsKeepWhatTheStoreHolds) {
  // The seeds mix several cases: values of controls that the screen hides, folders with
  // backslashes, a state that is no real one, a key unknown to the catalogue, and numbers beyond
  // the range of their spin edits.
  gravarArquivo(QStringLiteral("configuracao.ini"),
                "[GERAL]\r\n"
                "CKUTILIZAIDCHAMADA=1\r\n"
                "CBBAUDIDCHAMADA=19200\r\n"
                "CBECFMODELO=5\r\n"
                "EDECFTIMEOUT=50\r\n"
                "EDMFEINPUT=C:\\MFE\\Entrada\r\n"
                "EDVALORCONSUMACAOCOMANDA=3,5\r\n"
                "CKBACKUPAUTOMATICO=1\r\n"
                "EDREPOSITORIOBKP2=E:\\\r\n"
                "CBNFCEMODELODF=1\r\n"
                "TAXAADICIONALCOMANDA=1\r\n"
                "CBNFCEUF=XX\r\n"
                "CHAVE_DE_OUTRA_VERSAO=abc\r\n"
                "EDQTDEVIASPRODUCAO=9\r\n"
                "EDBALANCALARGURACODIGOPRODUTO=9\r\n"
                "CKBDESABILITARGRIDPRODUTOS=1\r\n"
                "MESAS_DESABILITAR_GRID=1\r\n");
  // The second round loads the file that the first one wrote. A value that is changed a little on
  // each save, such as a folder ending in a backslash, would show its damage there.
  for (int vez = 0; vez < 2; ++vez) {
    auto f = abrir();
    confirmar(*f);
  }
  const std::pair<const char*, const char*> casos[] = {
      {"CKUTILIZAIDCHAMADA", "1"}, {"CBBAUDIDCHAMADA", "19200"}, {"CBECFMODELO", "5"},
      {"EDECFTIMEOUT", "50"},      {"EDMFEINPUT", "C:\\MFE\\Entrada"}, {"CKBACKUPAUTOMATICO", "1"},
      {"EDREPOSITORIOBKP2", "E:\\"}, {"CBNFCEMODELODF", "1"},       {"TAXAADICIONALCOMANDA", "1"},
      {"CBNFCEUF", "XX"},          {"CHAVE_DE_OUTRA_VERSAO", "abc"},
      // spin edits keep their range; the product grid switch is always saved off
      {"EDQTDEVIASPRODUCAO", "5"}, {"EDBALANCALARGURACODIGOPRODUTO", "6"},
      {"CKBDESABILITARGRIDPRODUTOS", "0"}, {"MESAS_DESABILITAR_GRID", "0"},
  };
  for (const auto& [chave, valor] : casos) EXPECT_EQ(geral(QString::fromLatin1(chave)), QString::fromLatin1(valor)) << chave;
  // Compared as a number because the save may write the decimal in another form than the seeded
  // 3,5.
  EXPECT_DOUBLE_EQ(configuracao().ReadFloat(QStringLiteral("GERAL"), QStringLiteral("EDVALORCONSUMACAOCOMANDA"), 0), 3.5);
}

TEST_F(ConfiguracaoTest, TefFoldersSurviveAConfirmAndReachTheSession) {
  gravarArquivo(QStringLiteral("configuracao.ini"),
                "[GERAL]\r\nTEF_REQ=C:\\TEF\\Req\r\nTEF_REP=C:\\TEF\\Resp\r\nTEF_VIAS=01\r\nCBXGP=3\r\n");
  {
    auto f = abrir();
    confirmar(*f);
  }
  EXPECT_EQ(geral(QStringLiteral("TEF_REQ")), QStringLiteral("C:\\TEF\\Req"));
  EXPECT_EQ(geral(QStringLiteral("TEF_REP")), QStringLiteral("C:\\TEF\\Resp"));
  EXPECT_EQ(geral(QStringLiteral("TEF_VIAS")), QStringLiteral("01"));
  // The seeded file has no TEF_TIPO. The 3 comes from CBXGP=3, loaded into its combo and saved
  // under both keys.
  EXPECT_EQ(geral(QStringLiteral("TEF_TIPO")), QStringLiteral("3"));
  // The session takes the values read back inside the confirm, before the file is written.
  auto f = abrir();
  // Both values differ from the ones stored by the first confirm (01 and 3), so a session filled
  // from the file as it was before this confirm would fail the checks. The leading zero also shows
  // that the copies are kept as text.
  f->ControleDe<QLineEdit>(QStringLiteral("TEF_VIAS"))->setText(QStringLiteral("03"));
  f->cbxGP->setCurrentIndex(4);
  confirmar(*f);
  EXPECT_EQ(Projeto.dTEF_REQ, QStringLiteral("C:\\TEF\\Req"));
  EXPECT_EQ(Projeto.dTEF_VIAS, QStringLiteral("03"));
  EXPECT_EQ(Projeto.dTEF_TIPO, 4);
}

TEST_F(ConfiguracaoTest, TheServiceFeeSwitchChangesTheColumnDefaultAndTheOpenTableSales) {
  // id, type, situation, ven_015: open table sales and closed ones of ven_015 1 are zeroed.
  const std::tuple<int, const char*, int, int, const char*> vendas[] = {
      {901, "M", 8, 0, "0"}, {902, "M", 21, 0, "0"}, {903, "M", 1, 1, "0"},
      {904, "M", 1, 0, "10"}, {905, "D", 8, 0, "10"}, {906, "M", 2, 1, "10"},
  };
  // Every sale starts at 10. Rows 901 to 903 meet the rule and end at 0; the others each miss one
  // part of it: 904 has situation 1 but ven_015 0, 905 is not of type M, and 906 has ven_015 1 but
  // situation 2.
  for (const auto& [id, tipo, sit, v15, _] : vendas)
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_015, perc_comissao) "
                                         "values (:ID, 1, :T, :S, :V, 10)"),
                          {id, QString::fromLatin1(tipo), sit, v15});
  // The switch writes 10 or 0, so 7 is a default that neither position produces. Finding 7 after
  // the first confirm proves that an unchanged switch leaves the column alone.
  conn().execScript(QStringLiteral("alter table venda alter column perc_comissao set default 7"));

  // Unchanged: no statement.
  {
    auto f = abrir();
    confirmar(*f);
  }
  EXPECT_EQ(padraoPercComissao(), QStringLiteral("7"));
  {
    auto f = abrir();
    f->cbTaxaAdicional->setCurrentText(QStringLiteral("Sim"));
    confirmar(*f);
  }
  EXPECT_EQ(padraoPercComissao(), QStringLiteral("10"));
  EXPECT_EQ(empresa(QStringLiteral("taxa_comissao")), QStringLiteral("true"));
  {
    auto f = abrir();
    EXPECT_EQ(f->cbTaxaAdicional->currentText(), QStringLiteral("Sim"));
    f->cbTaxaAdicional->setCurrentText(QStringLiteral("Não"));
    confirmar(*f);
  }
  EXPECT_EQ(padraoPercComissao(), QStringLiteral("0"));
  for (const auto& [id, tipo, sit, v15, esperado] : vendas) {
    QString perc;
    BuscarTexto(conn(), perc, QStringLiteral("select perc_comissao::text from venda where ven_001 = :ID"), ArrayDeVariant(id));
    // The numeric comparison accepts "10" and "10.00" alike, and the fallback -1 equals neither
    // expected value, so an unreadable result fails.
    EXPECT_EQ(txt::StrToFloatDef(perc, -1), QString::fromLatin1(esperado).toDouble()) << id;
  }
}

TEST_F(ConfiguracaoTest, AFailingDatabaseWriteLeavesFilesAndRowsAsTheyWere) {
  // The row has to exist: the trigger below fires for each updated row, and with no row for this
  // terminal the update would touch nothing and the confirm would succeed.
  ExecutarSQLParametros(conn(), QStringLiteral("insert into terminal (nome, serie_nfce, numero_nfce) values (:N, 2, 50)"),
                        ArrayDeVariant(NomeTerminal()));
  gravarArquivo(QStringLiteral("configuracao.ini"), "[GERAL]\r\nEDMENSAGEMTXSERVICO=antes\r\n");
  gravarArquivo(QStringLiteral("config.ini"), "[SISTEMA_TIPOPC]\r\nTIPOPC=0\r\n");
  conn().execScript(QStringLiteral(
      "create function falha_terminal() returns trigger language plpgsql as $$ begin raise exception 'terminal "
      "travado'; end $$; create trigger falha_terminal before update on terminal for each row execute function "
      "falha_terminal();"));
  // Taken before the screen opens, so a write made while loading would also be noticed.
  const QByteArray iniAntes = arquivo(QStringLiteral("configuracao.ini"));
  const QByteArray configAntes = arquivo(QStringLiteral("config.ini"));

  auto f = abrir();
  // One change for each place a confirm writes to: configuracao.ini, the service fee with its
  // column default, config.ini, the company row and the terminal row. A partial save would
  // therefore be visible in at least one of them.
  f->edMensagemTxServico->setText(QStringLiteral("depois"));
  f->cbTaxaAdicional->setCurrentText(QStringLiteral("Sim"));
  f->cbTipoPC->setCurrentIndex(1);
  f->edRespTecCnpj->setText(QStringLiteral("11222333000181"));
  f->edSerieNFCe->typeText(QStringLiteral("9"));
  f->edSerieTerminal->setText(QStringLiteral("5"));
  dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
  EXPECT_THROW(f->btConfirmarClick(), db::Error);

  EXPECT_EQ(arquivo(QStringLiteral("configuracao.ini")), iniAntes);
  EXPECT_EQ(arquivo(QStringLiteral("config.ini")), configAntes);
  EXPECT_EQ(empresa(QStringLiteral("taxa_comissao")), QStringLiteral("false"));
  EXPECT_EQ(empresa(QStringLiteral("coalesce(resptec_cnpj, '')")), QString());
  EXPECT_EQ(empresa(QStringLiteral("serie_nfce")), QStringLiteral("1"));
  // PostgreSQL treats ALTER TABLE as part of the transaction, so the new column default is undone
  // together with the row changes.
  EXPECT_EQ(padraoPercComissao(), QStringLiteral("0"));
  EXPECT_EQ(f->Tag, 0) << "the screen stays open";

  // Once the terminal can be written again the same screen saves everything.
  conn().execScript(QStringLiteral("drop trigger falha_terminal on terminal"));
  // Nothing is typed again. The edits from the failed attempt are still in the screen, and this
  // second confirm has to save all of them.
  confirmar(*f);
  EXPECT_EQ(geral(QStringLiteral("EDMENSAGEMTXSERVICO")), QStringLiteral("depois"));
  EXPECT_EQ(LerTipoPC(), 1);
  EXPECT_EQ(empresa(QStringLiteral("resptec_cnpj")), QStringLiteral("11222333000181"));
  EXPECT_EQ(empresa(QStringLiteral("serie_nfce")), QStringLiteral("9"));
  EXPECT_EQ(empresa(QStringLiteral("taxa_comissao")), QStringLiteral("true"));
}

TEST_F(ConfiguracaoTest, TheNfceNumberingChangeIsLogged) {
  // The log folder is built from the current date, so the clock is fixed to make the path below
  // predictable.
  app::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(10, 0)); });
  const QString log = QStringLiteral("Logs/2026/03.Março/14/ZandriFood.log");
  {
    auto f = abrir();
    confirmar(*f);
  }
  EXPECT_FALSE(arquivo(log).contains("NFCE")) << "unchanged: no line";
  {
    auto f = abrir();
    EXPECT_EQ(f->NumeroNfce(), QStringLiteral("100"));
    f->edNumeroNFCe->typeText(QStringLiteral("120"));
    confirmar(*f);
  }
  // The log is written in code page 1252, where an accented letter is one byte. It has to be
  // decoded before it can match the accented words in this text.
  EXPECT_TRUE(txt::FromCp1252(arquivo(log)).contains(
      QStringLiteral("[INFORMACAO]: Usuário [GERENTE] alterou a numeração da NFCE de [100] para [120].")));
  EXPECT_EQ(empresa(QStringLiteral("numero_nfce")), QStringLiteral("120"));
}

TEST_F(ConfiguracaoTest, TheTerminalsSeriesAndNumberAreWrittenOnEverySave) {
  // The stored number 7 differs from the company's 100, so "0/100" after the first confirm shows
  // that the row was really written, with the number the edit displayed.
  ExecutarSQLParametros(conn(), QStringLiteral("insert into terminal (nome, serie_nfce, numero_nfce) values (:N, 0, 7)"),
                        ArrayDeVariant(NomeTerminal()));
  auto terminal = [&] {
    QString v;
    BuscarTexto(conn(), v, QStringLiteral("select serie_nfce || '/' || numero_nfce from terminal where nome = :N"),
                ArrayDeVariant(NomeTerminal()));
    return v;
  };
  {
    // Series 0: the edits show the company's number; the switch is off, the row is written all the same.
    auto f = abrir();
    EXPECT_FALSE(f->ckbFiscalViaTerminal->isChecked());
    EXPECT_EQ(f->edNumeroTerminal->text(), QStringLiteral("100"));
    // isHidden reports the widget's own state. isVisible would also be false whenever the window
    // itself is not on display, and so would prove nothing here.
    EXPECT_TRUE(f->edSerieTerminal->isHidden());
    confirmar(*f);
  }
  EXPECT_EQ(terminal(), QStringLiteral("0/100"));
  {
    auto f = abrir();
    // click() is used because it emits clicked as a user's press does; setChecked changes the
    // state without that signal, so a handler connected to it would not run.
    f->ckbFiscalViaTerminal->click();
    EXPECT_FALSE(f->edSerieTerminal->isHidden());
    EXPECT_TRUE(f->edSerieNFCe->isHidden());
    f->edSerieTerminal->setText(QStringLiteral("3"));
    f->edNumeroTerminal->setText(QStringLiteral("abc"));  // not a number: 0
    confirmar(*f);
  }
  EXPECT_EQ(terminal(), QStringLiteral("3/0"));
  EXPECT_EQ(geral(QStringLiteral("NFCE_CONFIG_TERMINAL")), QStringLiteral("1"));
}

TEST_F(ConfiguracaoTest, BackupHoursRoundTripAsTheirJson) {
  conn().execScript(QStringLiteral(
      "update empresas set horario_bkp = '{\"hora1\":{\"hora\":\"12:30\",\"ativo\":1},\"hora2\":{\"hora\":\"\",\"ativo\":0}}' "
      " where emp_001 = 1"));
  auto f = abrir();
  EXPECT_EQ(f->edHorario1->text(), QStringLiteral("12:30"));
  EXPECT_EQ(f->edHorario3->text(), QStringLiteral(":"));
  f->edHorario3->setText(QStringLiteral("23:15"));
  confirmar(*f);
  // Saving marks each of the three hours as active, even the second one, which was stored with 0
  // and has no time. The third hour was not in the stored text and is added. The comparison is on
  // the exact text, so the order of the names counts as well.
  EXPECT_EQ(empresa(QStringLiteral("horario_bkp")),
            QStringLiteral(R"({"hora1":{"hora":"12:30","ativo":1},"hora2":{"hora":"","ativo":1},"hora3":{"hora":"23:15","ativo":1}})"));

  // A damaged text does not keep the screen from opening.
  conn().execScript(QStringLiteral("update empresas set horario_bkp = '{quebrado' where emp_001 = 1"));
  // The temporary screen lives until the end of the full expression, so the edit is still valid
  // while its text is read.
  EXPECT_EQ(abrir()->edHorario1->text(), QStringLiteral(":"));
}

TEST_F(ConfiguracaoTest, NoSecretIsStoredInClear) {
  const std::pair<const char*, const char*> segredosIni[] = {
      {"EDNFCESENHACERTIFICADO", "s3nha-do-pfx"}, {"EDNFCETOKEN", "CSC-TOKEN-123"},
      {"EDNFCEPROXYSENHA", "proxy-senha"},        {"EDSATCODATIVACAO", "ativacao-sat"},
      {"EDASSSWH", "assinatura-sw-house"},        {"EDSATREDESENHA", "pppoe-senha"},
      {"EDSATREDECODIGO", "wifi-senha"},          {"EDSATREDEPROXYSENHA", "sat-proxy-senha"},
  };
  {
    auto f = abrir();
    for (const auto& [chave, valor] : segredosIni)
      f->ControleDe<QLineEdit>(QString::fromLatin1(chave))->setText(QString::fromLatin1(valor));
    f->edIfoodLogin->setText(QStringLiteral("login-ifood"));
    f->edIfoodSenha->setText(QStringLiteral("senha-ifood"));
    f->edComandaWebToken->setText(QStringLiteral("token-cardapio"));
    EXPECT_EQ(f->edNFCeSenhaCertificado->echoMode(), QLineEdit::Password);
    confirmar(*f);
  }
  const QByteArray ini = arquivo(QStringLiteral("configuracao.ini"));
  for (const auto& [chave, valor] : segredosIni) {
    // Searches the raw bytes of the whole file, so a clear text under another key is caught too.
    EXPECT_FALSE(ini.contains(valor)) << chave;
    EXPECT_EQ(LerSegredoConfiguracao(QString::fromLatin1(chave)), QString::fromLatin1(valor)) << chave;
  }
  QString linha;
  // The row is turned into one JSON text so that a clear value is found in whichever column it was
  // put, without listing the columns here.
  BuscarTexto(conn(), linha, QStringLiteral("select row_to_json(e)::text from empresas e where emp_001 = 1"));
  for (const char* claro : {"s3nha-do-pfx", "CSC-TOKEN-123", "login-ifood", "senha-ifood", "token-cardapio"})
    EXPECT_FALSE(linha.contains(QString::fromLatin1(claro))) << claro;
  // The certificate password and the token were typed once into the fields of their
  // configuracao.ini keys, and the confirm stores them in the company row as well.
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("NFCE_SENHA")), QStringLiteral("s3nha-do-pfx"));
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("NFCE_TOKEN")), QStringLiteral("CSC-TOKEN-123"));
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("IFOOD_SENHA")), QStringLiteral("senha-ifood"));
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("COMANDAWEB_TOKEN")), QStringLiteral("token-cardapio"));

  // The company row decides what the screen shows, deciphered.
  auto f = abrir();
  EXPECT_EQ(f->edNFCeSenhaCertificado->text(), QStringLiteral("s3nha-do-pfx"));
  EXPECT_EQ(f->edIfoodLogin->text(), QStringLiteral("login-ifood"));
}

TEST_F(ConfiguracaoTest, ASecretThatDoesNotDecipherHereIsKeptBySaves) {
  // Ciphered on another computer, under another installation key.
  const QString outraChave = programDir() + QStringLiteral("/outra.key");
  // The key file is switched just long enough to cipher one text and then put back, so that the
  // screen opens with a secret that its own key cannot read.
  seg::DefinirArquivoChaveInstalacao(outraChave);
  const QString deOutro = seg::GuardarSegredo(QStringLiteral("senha de outro computador"));
  seg::DefinirArquivoChaveInstalacao(QString());
  ExecutarSQLParametros(conn(), QStringLiteral("update empresas set nfce_senha = :S where emp_001 = 1"), ArrayDeVariant(deOutro));

  auto f = abrir();
  EXPECT_TRUE(f->edNFCeSenhaCertificado->text().isEmpty());
  confirmar(*f);
  // The field was empty, yet saving must not replace the stored secret with an empty one. The text
  // has to be identical to the one inserted, which also rules out ciphering it a second time.
  EXPECT_EQ(empresa(QStringLiteral("nfce_senha")), deOutro);
  EXPECT_EQ(geral(QStringLiteral("EDNFCESENHACERTIFICADO")), deOutro);

  // Typing a new one replaces it.
  auto g = abrir();
  g->edNFCeSenhaCertificado->setText(QStringLiteral("nova"));
  confirmar(*g);
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("NFCE_SENHA")), QStringLiteral("nova"));
}

TEST_F(ConfiguracaoTest, NoAnswerOrABlankCouvertMessageSavesNothing) {
  {
    auto f = abrir();
    dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::No);
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 0);
  }
  // Shows that a refused confirm writes no file, and that the two rounds below start without one,
  // so their own checks can tell whether they wrote it.
  EXPECT_FALSE(QFile::exists(ArquivoConfiguracao()));
  const std::pair<const char*, const char*> couverts[] = {{"CKCOUVERTMESA", "EDMENSAGEMCOUVERTMESA"},
                                                          {"CKCOUVERTCOMANDA", "EDMENSAGEMCOUVERTCOMANDA"}};
  for (const auto& [caixa, mensagem] : couverts) {
    auto f = abrir();
    f->ControleDe<QCheckBox>(QString::fromLatin1(caixa))->setChecked(true);
    // Three spaces and not an empty text: a message made of blanks has to be refused like a
    // missing one.
    f->ControleDe<QLineEdit>(QString::fromLatin1(mensagem))->setText(QStringLiteral("   "));
    dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
    // The message is expected after the Yes because the check takes place once the question is
    // answered, not before it is asked.
    dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário informar a mensagem do couvert!"));
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 0) << caixa;
    EXPECT_FALSE(QFile::exists(ArquivoConfiguracao())) << caixa;
  }
}

TEST_F(ConfiguracaoTest, FieldRules) {
  auto f = abrir();
  // Counter copies: one choice excludes the other.
  f->ckImprimirDuasViasCupomBalcao->click();
  f->ckImprimirVariasViasCupomBalcao->click();
  EXPECT_FALSE(f->ckImprimirDuasViasCupomBalcao->isChecked());
  f->ckImprimirDuasViasCupomBalcao->click();
  EXPECT_FALSE(f->ckImprimirVariasViasCupomBalcao->isChecked());
  // Messages of at most 40 characters, cut when the field is left.
  f->edMensagemTxServico->setText(QString(45, QLatin1Char('m')));
  // setText does not emit this signal, and nobody leaves the field in a test, so it is sent by
  // hand. The 45 letters are then cut to 40.
  emit f->edMensagemTxServico->editingFinished();
  EXPECT_EQ(f->edMensagemTxServico->text().size(), 40);
  // The interest and commission editors take no "-".
  dbui::DBEdit* juros = f->editoresSemNegativo.first();
  // The digit is the counter-check: without it, an editor that ignored all keys would also pass
  // for having no minus sign.
  for (const auto& [tecla, texto] : {std::pair{Qt::Key_Minus, "-"}, std::pair{Qt::Key_5, "5"}}) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, QString::fromLatin1(texto));
    QCoreApplication::sendEvent(juros, &e);
  }
  EXPECT_FALSE(juros->text().contains(QLatin1Char('-')));
  EXPECT_TRUE(juros->text().contains(QLatin1Char('5')));
  // The interest type enables its own editor.
  f->qrEmpresa->FieldByName(QStringLiteral("tipo_calculo_juros")).setAsInteger(3);
  EXPECT_TRUE(f->edJurosMoraValor->isEnabled());
  EXPECT_FALSE(f->edJurosMoraPercentFiscal->isEnabled());
  f->qrEmpresa->FieldByName(QStringLiteral("tipo_calculo_juros")).setAsInteger(4);
  EXPECT_FALSE(f->edJurosMoraValorFiscal->isEnabled());
  EXPECT_TRUE(f->edJurosMoraPercent->isEnabled());
  f->qrEmpresa->FieldByName(QStringLiteral("tipo_calculo_juros")).setAsInteger(1);
  EXPECT_FALSE(f->edJurosMoraValor->isEnabled());
  EXPECT_FALSE(f->edJurosMoraPercent->isEnabled());
  // The fiscal pages follow "Configuração Fiscal", the SAT proxy fields its choice.
  EXPECT_TRUE(f->pcFiscal->isHidden());
  f->ckUtilizaNFE->click();
  EXPECT_FALSE(f->pcFiscal->isHidden());
  EXPECT_FALSE(f->Controle(QStringLiteral("EDSATREDEPROXYIP"))->isEnabled());
  f->cbSATRedeProxy->setCurrentIndex(1);
  EXPECT_TRUE(f->Controle(QStringLiteral("EDSATREDEPROXYSENHA"))->isEnabled());
  // Pages never shown keep their controls.
  EXPECT_FALSE(f->pcModulos->isTabVisible(f->pcModulos->indexOf(f->Pagina(QStringLiteral("Módulos/TEF")))));
  EXPECT_NE(f->Controle(QStringLiteral("TEF_REQ")), nullptr);
  EXPECT_FALSE(f->pcFiscal->isTabVisible(f->pcFiscal->indexOf(f->Pagina(QStringLiteral("Fiscal/Email")))));

  // One inner page of "Módulos" when asked for.
  TfrmConfiguracao so(nullptr, 3);
  EXPECT_EQ(so.pcModulos->currentIndex(), 3);
  for (int i = 0; i < so.pcModulos->count(); ++i) EXPECT_EQ(so.pcModulos->isTabVisible(i), i == 3) << i;
}

TEST_F(ConfiguracaoTest, TheButtonsOpenTheirFormsByName) {
  QStringList abertos;
  QVariant modoImpressora;
  // Each substitute overwrites this pointer, so the check after the clicks speaks for the last
  // form opened, TfrmVinculacaomesaeambiente.
  QObject* dono = nullptr;
  struct Substituto {
    QString nome;
    CriadorFormulario antes;
  };
  std::vector<Substituto> substitutos;
  for (const char* nome : {"TfrmConfiguracaoImpressoras", "TfrmExecutarScript", "TfrmCadastrarMesa", "TfrmVinculacaomesaeambiente",
                           "TfrmImportadorClientes", "TfrmImportarProdutosMarvesk"}) {
    const QString classe = QString::fromLatin1(nome);
    // The call returns the creator it replaces, which is kept to be put back at the end. The class
    // name is captured by value because the loop variable is gone by the time a button is clicked.
    substitutos.push_back({classe, SubstituirFormulario(classe, [classe, &abertos, &dono](QWidget* owner, const QVariantList&) {
                             abertos << classe;
                             dono = owner;
                             auto d = std::make_unique<QDialog>(owner);
                             d->setObjectName(classe);
                             return d;
                           })});
  }
  kvtest::ModalScript modal([&](QDialog& d) {
    // The property is read while the dialog is running, since the screen may destroy the dialog as
    // soon as it returns.
    if (d.objectName() == QLatin1String("TfrmConfiguracaoImpressoras")) modoImpressora = d.property("ModoImpressora");
    return 0;
  });
  auto f = abrir();
  // The importers open without owner (the data tools' test checks it); the
  // screen owns the others.
  f->Button4->click();
  f->btImportacaoProdutos->click();
  f->SpeedButton1->click();
  f->btManutencao->click();
  f->btMesa->click();
  f->btVinculacaoAmbiente->click();
  EXPECT_EQ(abertos, (QStringList{"TfrmImportadorClientes", "TfrmImportarProdutosMarvesk", "TfrmConfiguracaoImpressoras",
                                  "TfrmExecutarScript", "TfrmCadastrarMesa", "TfrmVinculacaomesaeambiente"}));
  // Six dialogs in the list mean that each form was run modally and not just created.
  EXPECT_EQ(modal.shown().size(), 6);
  EXPECT_TRUE(modoImpressora.toBool());
  EXPECT_EQ(dono, f.get());
  // The substitutes hold references to local variables of this test, so leaving them registered
  // would let a later test call into variables that no longer exist.
  for (const Substituto& s : substitutos) SubstituirFormulario(s.nome, s.antes);

  // A device tool that is not here yet says so.
  dialogos.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("não disponível"));
  f->btnExtrairLog->click();
}

TEST_F(ConfiguracaoTest, TheSilentReSaveAsksAndShowsNothing) {
  // A couvert switch that is on with an empty message would stop an ordinary confirm. The other
  // seeds are a number in a checkbox key, a copy count above its range with a leading zero, an
  // unknown key and a second section.
  gravarArquivo(QStringLiteral("configuracao.ini"),
                "[GERAL]\r\nCKCOUVERTMESA=1\r\nEDMENSAGEMCOUVERTMESA=\r\nCKUTILIZASAT=2\r\nEDQTDEVIASPRODUCAO=07\r\n"
                "CHAVE_DE_OUTRA_VERSAO=abc\r\n[IMPRIMIR]\r\nDELIVERY=0\r\n");
  // Replaces the user: any modal dialog that opens fails the test and is ended with 0, so the run
  // does not wait for somebody to close it.
  kvtest::ModalScript modal([](QDialog&) {
    ADD_FAILURE() << "nothing is shown";
    return 0;
  });
  RegravarConfiguracoes();
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(modal.shown().isEmpty());
  for (const ChaveConfiguracao& c : cfg::Catalogo())
    if (naIni(c)) {
      EXPECT_NE(geral(c.chave), QStringLiteral("<ausente>")) << c.chave.toStdString();
    }
  EXPECT_EQ(geral(QStringLiteral("CKCOUVERTMESA")), QStringLiteral("1")) << "no couvert check";
  EXPECT_EQ(geral(QStringLiteral("CKUTILIZASAT")), QStringLiteral("1")) << "stored as its control gives it";
  // The stored 07 is read as 7 and clipped to the spin edit's maximum of 5, so the re-save goes
  // through the same controls as a confirm.
  EXPECT_EQ(geral(QStringLiteral("EDQTDEVIASPRODUCAO")), QStringLiteral("5"));
  EXPECT_EQ(geral(QStringLiteral("CHAVE_DE_OUTRA_VERSAO")), QStringLiteral("abc"));
  EXPECT_EQ(configuracao().ReadString(QStringLiteral("IMPRIMIR"), QStringLiteral("DELIVERY"), "?"), QStringLiteral("0"));
}

}  // namespace
