// The ready-orders call panel: which sales it lists and in what order, the
// call that marks a sale and speaks its sentence (to a recording service, so
// no test makes a sound), the voice list, a speech failure and the timed
// refresh.
#include <gtest/gtest.h>

#include <QApplication>

#include "delivery/RegistroFormularios.h"
#include "delivery/TfrmPainel.h"
#include "platform/app/Timers.h"
#include "platform/speech/Fala.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace kvtest {
namespace {

// Records what would be spoken; fails like the real service when asked.
class FalaGravada : public fala::ServicoFala {
 public:
  // Comparison is defaulted so a test can check voice and text together with one EXPECT_EQ. The
  // voice is a position in vozes, counted from 0.
  struct Fala {
    int voz;
    QString texto;
    bool operator==(const Fala&) const = default;
  };
  // The Brazilian voice comes second on purpose: a form that simply took the first entry would end
  // up at 0 and not at the expected 1.
  QStringList vozes{QStringLiteral("English (America) - en-us"), QStringLiteral("Portuguese (Brazil) - pt-br")};
  QString falha;            // not empty: Falar raises with this text
  bool semServico = false;  // Vozes raises too
  // Holds only the calls that passed every check in Falar, so an empty vector means nothing would
  // have been heard.
  std::vector<Fala> faladas;

  QStringList Vozes() override {
    if (semServico) throw fala::ErroFala("O serviço de voz não está disponível neste computador.");
    return vozes;
  }
  void Falar(int voz, const QString& texto) override {
    if (semServico) throw fala::ErroFala("O serviço de voz não está disponível neste computador.");
    // With no selection a combo box reports -1, which this range check refuses along with any
    // index past the end. It runs before the falha check, so a bad index gives its own message
    // even when a failure is set.
    if (voz < 0 || voz >= vozes.size()) throw fala::ErroFala("Nenhuma voz selecionada para a chamada.");
    if (!falha.isEmpty()) throw fala::ErroFala(falha.toStdString());
    faladas.push_back({voz, texto});
  }
};

// Every test starts with no sales, a fresh recording service and hand-fired timers. The service
// and the timer mode are global to the program, so whatever SetUp changes here TearDown must put
// back.
class PainelSenhaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    app::setTimersManuais(true);
    // The fixture shares ownership of the service, so a test can change its voices or make it fail
    // while a form is already open, and can read afterwards what was spoken.
    fala_ = std::make_shared<FalaGravada>();
    fala::DefinirServico(fala_);
    // The tests compare complete id lists, so a sale left by the base data would break them.
    ExecutaSQLTexto(QStringLiteral("delete from venda"));
  }
  void TearDown() override {
    fala::DefinirServico(nullptr);
    app::setTimersManuais(false);
    DbTest::TearDown();
  }

  // A sale minutes old; situacao_entrega -1 leaves it null.
  void venda(int id, int sit, int situacaoEntrega, int minutos, const QString& nome = QString(), int numero = 0) {
    // A null name becomes SQL null while an empty one becomes '', which lets the tests tell the
    // two apart. A numero of 0 means the id also serves as the order number. The age is taken from
    // the database clock, so minutos 30 gives a sale dated half an hour ago.
    ExecutaSQLTexto(QStringLiteral("insert into venda (emp_001, ven_001, ven_024, sit_001, ven_029, ven_009, ven_004,"
                                   " nome_comanda, situacao_entrega) values (1, %1, 'B', %2, %3, 25.5,"
                                   " localtimestamp - interval '%4 minutes', %5, %6)")
                        .arg(id)
                        .arg(sit)
                        .arg(numero ? numero : id)
                        .arg(minutos)
                        .arg(nome.isNull() ? QStringLiteral("null") : QStringLiteral("'") + nome + QStringLiteral("'"))
                        .arg(situacaoEntrega < 0 ? QStringLiteral("null") : QString::number(situacaoEntrega)));
  }
  // FormShow is called directly, which loads the list and the voices without putting a window on
  // the screen.
  std::unique_ptr<TfrmPainel> abrir() {
    auto f = std::make_unique<TfrmPainel>(nullptr);
    f->FormShow();
    return f;
  }
  // Walks the form's own query and leaves it on the first row, so whatever row was current before
  // the call is lost.
  static QList<int> ids(TfrmPainel& f) {
    QList<int> r;
    db::Query& q = *f.qrPainel;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("id_venda")).AsInteger();
    q.First();
    return r;
  }
  // The <ausente> mark keeps a sale that is not listed apart from a listed one whose field is
  // empty. Locate also moves the form's current row to that sale.
  static QString campo(TfrmPainel& f, int id, const char* nome) {
    if (!f.qrPainel->Locate(QStringLiteral("id_venda"), id)) return QStringLiteral("<ausente>");
    return f.qrPainel->FieldByName(QString::fromLatin1(nome)).AsString();
  }
  // Reads the table and not the form, so it proves what was stored. A null state comes back as -1,
  // and the start value -9 matches no state used here, so a variable that was never filled cannot
  // pass for a result.
  static int chamada(int id) {
    int v = -9;
    BuscarInteiro(v, QStringLiteral("select coalesce(situacao_entrega, -1) from venda where ven_001 = %1").arg(id));
    return v;
  }

  std::shared_ptr<FalaGravada> fala_;
};

TEST_F(PainelSenhaTest, ListsClosedSalesByCallStateNewestFirst) {
  struct Caso {
    int id, sit, situacaoEntrega, minutos;
    const char* nome;
    const char* situacao;  // nullptr: not listed
  } casos[] = {
      {1, 1, 0, 30, "maria", "Preparando"},  {2, 1, 1, 20, nullptr, "Entregue"},
      {3, 1, -1, 10, "joao", "Preparando"},  // closed before the call state existed
      {4, 0, 0, 1, "aberta", nullptr},      {5, 2, 0, 2, "cancelada", nullptr},
      {6, 1, 2, 3, "outro estado", nullptr}, {7, 6, 1, 4, "despachada", nullptr},
  };
  // Order numbers are 100 plus the id, so sale 1 must show 101; a panel showing the id in place of
  // the number would be caught.
  for (const Caso& c : casos)
    venda(c.id, c.sit, c.situacaoEntrega, c.minutos, c.nome ? QString::fromLatin1(c.nome) : QString(), 100 + c.id);
  auto f = abrir();
  // Ages of 10, 20 and 30 minutes give the order 3, 2, 1. Sales 4 to 7 are all younger than these,
  // so one listed by mistake would come first.
  EXPECT_EQ(ids(*f), (QList<int>{3, 2, 1}));
  for (const Caso& c : casos) {
    EXPECT_EQ(campo(*f, c.id, "situacao"), c.situacao ? QString::fromLatin1(c.situacao) : QStringLiteral("<ausente>"))
        << c.id;
  }
  EXPECT_EQ(campo(*f, 1, "nome_cliente"), QStringLiteral("MARIA"));
  EXPECT_EQ(campo(*f, 2, "nome_cliente"), QString());
  EXPECT_EQ(campo(*f, 1, "nro_venda"), QStringLiteral("101"));
  EXPECT_EQ(campo(*f, 1, "minutos"), QStringLiteral("30"));
  EXPECT_EQ(campo(*f, 1, "valor_venda"), QStringLiteral("25,5"));
}

TEST_F(PainelSenhaTest, AtMostTheNewestHundredAreListed) {
  // The call state alternates with n % 2, so called and waiting sales share the one limit.
  // PostgreSQL puts nulls first in a descending sort, so the undated sale 500 would head the list
  // if the order did not deal with it.
  ExecutaSQLTexto(QStringLiteral(
      "insert into venda (emp_001, ven_001, ven_024, sit_001, ven_029, ven_004, situacao_entrega)"
      " select 1, n, 'B', 1, n, localtimestamp - make_interval(mins => n), n % 2 from generate_series(1, 130) n;"
      // A closed sale without a date sorts after the dated ones.
      "insert into venda (emp_001, ven_001, ven_024, sit_001, ven_029, situacao_entrega) values (1, 500, 'B', 1, 500, 0)"));
  auto f = abrir();
  const QList<int> lista = ids(*f);
  ASSERT_EQ(lista.size(), TfrmPainel::kLimiteLista);
  QList<int> esperado;
  // Sale n is n minutes old, so the newest hundred are 1 to 100 in that order, and 101 to 130 fall
  // off together with 500.
  for (int n = 1; n <= 100; ++n) esperado << n;
  EXPECT_EQ(lista, esperado);
}

TEST_F(PainelSenhaTest, ChamarMarksTheSaleAndSpeaksItsSentence) {
  // A null name, an empty one and one of blanks only must all fall back to the sentence with the
  // order number; a real name is spoken in upper case.
  struct Caso {
    const char* nome;  // slip name
    int numero;
    const char* frase;
  } casos[] = {
      {"maria", 12, "MARIA, seu pedido está pronto!"},
      {nullptr, 57, "O Pedido Número 57está pronto!"},
      {"", 58, "O Pedido Número 58está pronto!"},
      {"   ", 59, "O Pedido Número 59está pronto!"},
      {"Ana Paula", 60, "ANA PAULA, seu pedido está pronto!"},
  };
  int id = 0;
  for (const Caso& c : casos) {
    ++id;
    venda(id, 1, 0, 50 - id, c.nome ? QString::fromUtf8(c.nome) : QString(), c.numero);
  }
  ScriptedDialogs d;
  auto f = abrir();
  ASSERT_EQ(f->cbVozes->currentIndex(), 1);  // the Brazilian voice is chosen
  id = 0;
  for (const Caso& c : casos) {
    ++id;
    // Emptied before each call, so the size of 1 checked below counts this call alone.
    fala_->faladas.clear();
    // btChamarClick works on the current row of the query, so moving there is what chooses the
    // sale.
    ASSERT_TRUE(f->qrPainel->Locate(QStringLiteral("id_venda"), id));
    f->btChamarClick();
    ASSERT_EQ(fala_->faladas.size(), 1u) << c.numero;
    EXPECT_EQ(fala_->faladas[0].texto, QString::fromUtf8(c.frase));
    EXPECT_EQ(fala_->faladas[0].voz, 1);
    EXPECT_EQ(chamada(id), 1);
    // Still listed, now as called, and still the current row.
    EXPECT_EQ(f->qrPainel->FieldByName(QStringLiteral("id_venda")).AsInteger(), id);
    // Must stay after the current-row check, because campo moves the row itself and would hide a
    // refresh that lost the position.
    EXPECT_EQ(campo(*f, id, "situacao"), QStringLiteral("Entregue"));
  }
  // The other sales were left alone until called.
  EXPECT_EQ(ids(*f).size(), 5);
}

TEST_F(PainelSenhaTest, VoicesComeFromTheServiceAndTheChosenOneSpeaks) {
  // The voices are replaced before the form opens, since the combo box is filled on opening.
  fala_->vozes = {QStringLiteral("Voz A"), QStringLiteral("Voz B"), QStringLiteral("Voz C")};
  venda(1, 1, 0, 5, QStringLiteral("bia"));
  auto f = abrir();
  QStringList lista;
  for (int i = 0; i < f->cbVozes->count(); ++i) lista << f->cbVozes->itemText(i);
  EXPECT_EQ(lista, fala_->vozes);
  EXPECT_EQ(f->cbVozes->currentIndex(), -1);  // none is Portuguese: none is chosen
  f->cbVozes->setCurrentIndex(2);
  f->btChamarClick();
  ASSERT_EQ(fala_->faladas.size(), 1u);
  EXPECT_EQ(fala_->faladas[0], (FalaGravada::Fala{2, QStringLiteral("BIA, seu pedido está pronto!")}));
}

// The sale is marked even though speaking raises, so a broken sound device does not undo the call.
TEST_F(PainelSenhaTest, ASpeechErrorIsShownWithTheSaleStillCalled) {
  struct Caso {
    const char* nome;
    // Runs once the form is open, so the voices have loaded normally and only the call itself
    // meets the failure.
    std::function<void(FalaGravada&, TfrmPainel&)> preparar;
    const char* mensagem;
  } casos[] = {
      {"sem voz escolhida", [](FalaGravada&, TfrmPainel& f) { f.cbVozes->setCurrentIndex(-1); },
       "Nenhuma voz selecionada para a chamada."},
      {"falha ao falar", [](FalaGravada& s, TfrmPainel&) { s.falha = QStringLiteral("Dispositivo de som ocupado."); },
       "Dispositivo de som ocupado."},
      {"sem serviço de voz", [](FalaGravada& s, TfrmPainel&) { s.semServico = true; },
       "O serviço de voz não está disponível neste computador."},
  };
  int id = 0;
  for (const Caso& c : casos) {
    venda(++id, 1, 0, 5, QStringLiteral("cliente"));
    // The service outlives each case, so the failure set by the previous one is cleared before the
    // next form reads the voices.
    fala_->falha.clear();
    fala_->semServico = false;
    auto f = abrir();
    c.preparar(*fala_, *f);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Erro"), QString::fromUtf8(c.mensagem));
    ASSERT_TRUE(f->qrPainel->Locate(QStringLiteral("id_venda"), id));
    f->btChamar->click();  // through the button: its errors reach the error dialog
    EXPECT_EQ(chamada(id), 1) << c.nome;
    EXPECT_EQ(campo(*f, id, "situacao"), QStringLiteral("Entregue")) << c.nome;
  }
  EXPECT_TRUE(fala_->faladas.empty());
}

// The error raised by Vozes must not leave the opening: the form ends with an empty combo box and
// a complete list.
TEST_F(PainelSenhaTest, WithoutSpeechTheListStillOpens) {
  fala_->semServico = true;
  venda(1, 1, 0, 5);
  auto f = abrir();
  EXPECT_EQ(f->cbVozes->count(), 0);
  EXPECT_EQ(ids(*f), QList<int>{1});
}

TEST_F(PainelSenhaTest, ChamarSkipsASaleNoLongerClosedAndAnEmptyList) {
  ScriptedDialogs d;
  auto vazio = abrir();
  vazio->btChamarClick();  // nothing listed: nothing happens
  EXPECT_TRUE(fala_->faladas.empty());

  venda(1, 1, 0, 5, QStringLiteral("rui"));
  // Opened before the sale is changed, so the panel still lists it. Only a check against the
  // database at the moment of the call can refuse it.
  auto f = abrir();
  // Another terminal reopens the sale meanwhile.
  ExecutaSQLTexto(QStringLiteral("update venda set sit_001 = 0 where ven_001 = 1"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Esta venda não está mais fechada e não pode ser chamada."));
  f->btChamarClick();
  EXPECT_TRUE(fala_->faladas.empty());
  EXPECT_EQ(chamada(1), 0);
  // The refusal also reloads the list, so the reopened sale disappears without waiting for the
  // timer.
  EXPECT_TRUE(ids(*f).isEmpty());
}

TEST_F(PainelSenhaTest, TheTimerRefreshesTheList) {
  venda(1, 1, 0, 10);
  auto f = abrir();
  EXPECT_EQ(f->Timer1->Interval(), 5000);
  EXPECT_TRUE(f->Timer1->Enabled());
  // Meanwhile a sale closes and another panel calls the first one.
  venda(2, 1, 0, 1);
  ExecutaSQLTexto(QStringLiteral("update venda set situacao_entrega = 1 where ven_001 = 1"));
  // The open query keeps the rows it has read; the new sale and the changed state stay unseen
  // until the timer fires.
  EXPECT_EQ(ids(*f), QList<int>{1});
  // Timers are in manual mode here, so the refresh runs at once and the test does not wait the
  // 5000 ms.
  EXPECT_TRUE(f->Timer1->Disparar());
  EXPECT_EQ(ids(*f), (QList<int>{2, 1}));
  EXPECT_EQ(campo(*f, 1, "situacao"), QStringLiteral("Entregue"));
}

TEST_F(PainelSenhaTest, TheMenuOpensSeveralPanelsWithoutWaiting) {
  RegistrarFormulariosDelivery();
  ASSERT_TRUE(FormularioRegistrado(QStringLiteral("TfrmPainel")));
  // The factory creates the form from its class name and returns a general form type, hence the
  // casts below to prove the class.
  auto a = CriarFormulario(QStringLiteral("TfrmPainel"), nullptr);
  auto b = CriarFormulario(QStringLiteral("TfrmPainel"), nullptr);
  ASSERT_NE(qobject_cast<TfrmPainel*>(a.get()), nullptr);
  ASSERT_NE(qobject_cast<TfrmPainel*>(b.get()), nullptr);
  EXPECT_FALSE(a->isModal());
  a->show();
  b->show();  // both shown, neither blocks
  EXPECT_TRUE(a->isVisible() && b->isVisible());
  EXPECT_EQ(a->windowTitle(), QStringLiteral("Painel de Chamada"));
  EXPECT_LE(a->width(), 1366);
  EXPECT_LE(a->height(), 768);
}

}  // namespace
}  // namespace kvtest
