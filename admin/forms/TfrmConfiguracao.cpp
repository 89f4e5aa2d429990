// The settings screen: pages, controls and the rules between them. The loads
// and saves are in TfrmConfiguracaoDados.cpp.
#include "admin/forms/TfrmConfiguracao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "fiscal/dfe/ConfiguracaoSSL.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/devices/Balanca.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"

namespace {

// The pages in screen order: path, caption, shown. An inner page's path is
// its page's path, "/" and its caption.
struct DefinicaoPagina {
  // montarPaginas derives the tab caption from this path: "Módulos/Mesa" gives "Mesa", while
  // "Geral" has no slash and is its own caption. The full path is the key under which the page is
  // found later.
  const char* caminho;
  // A page marked false is still built and still takes controls; only its tab is hidden. Code that
  // adds or looks up controls there works the same as on a shown page.
  bool visivel;
};
// Order matters twice. A page must come before its inner pages, because its tab control is created
// when its own entry is reached. The position among the "Módulos" entries is also the number the
// constructor takes as tab_visivel: 0 is Balcão, 1 Mesa, 3 PDV, so an insertion in the middle
// shifts what callers get.
const DefinicaoPagina PAGINAS[] = {
    {"Geral", true},
    {"Módulos", true},
    {"Módulos/Balcão", true},
    {"Módulos/Mesa", true},
    {"Módulos/Delivery", true},
    {"Módulos/PDV", true},
    {"Módulos/Utilitários", true},
    {"Módulos/Financeiro", true},
    {"Módulos/ECF", false},
    {"Módulos/Comanda", false},
    {"Módulos/Orçamento", false},
    {"Módulos/Casa Noturna", false},
    {"Módulos/TEF", false},
    {"Módulos/Ressetar Servidor", false},
    {"Fiscal", true},
    {"Fiscal/Dados NFCe", true},
    {"Fiscal/Dados NFe", true},
    {"Fiscal/Certificado", true},
    {"Fiscal/Geral", true},
    {"Fiscal/WebService", true},
    {"Fiscal/DANFe", true},
    {"Fiscal/Contador", true},
    {"Fiscal/Financeiro", true},
    {"Fiscal/MFe", true},
    {"Fiscal/Arquivos", true},  // hidden by FormShow
    {"Fiscal/Email", true},     // hidden by FormShow
    {"Periféricos", true},
    {"Periféricos/Gaveta", true},
    {"Periféricos/Balança", true},
    {"Integrações", true},
    {"Backup", true},
};

// Page paths and captions hold accented letters in UTF-8. They must be decoded as such, or the
// lookups by path would miss pages such as "Módulos/Balcão".
QString texto(const char* s) { return QString::fromUtf8(s); }

// The editors of the interest and commission numbers take no "-".
class FiltroSemNegativo : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key press before the editor sees it. Everything else goes on to
  // the normal handling.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Minus) return true;
    return QObject::eventFilter(o, e);
  }
};

// Runs a handler as a user action: ui::Abort() ends it quietly, any other
// error goes to the error box.
template <class F>
auto acao(F f) {
  // The handler is copied into the returned lambda, so it may be connected to a signal and run
  // long after the caller's own variables are gone.
  return [f] { dbui::ExecutarAcao(f); };
}

}  // namespace

// The order of the steps is fixed. The queries and data sources come first because controls bind
// to them, the layout creates the pages the controls go into, and ligarRegras comes after the
// controls and buttons it connects. With no connection given, the main one is used.
TfrmConfiguracao::TfrmConfiguracao(QWidget* sender, int tab_visivel, db::Connection* c)
    : TfrmPadrao(sender), conexao_(c ? c : &ConexaoPrincipal()) {
  setObjectName(QStringLiteral("frmConfiguracao"));
  setWindowTitle(QStringLiteral("Configurações "));
  SetSufix(QStringLiteral("CONFIGURACAO"));
  resize(980, 680);

  qrEmpresa = std::make_shared<db::Query>(conexao_);
  qrListaRegimeTributario = std::make_shared<db::Query>(conexao_);
  qrContaDevolucao = std::make_shared<db::Query>(conexao_);
  dsEmpresa = new dbui::DataSource(qrEmpresa, this);
  dsContaDevolucao = new dbui::DataSource(qrContaDevolucao, this);

  montarLayout(tab_visivel);
  montarControlesCatalogo();
  montarControlesEmpresa();
  montarBotoes();
  montarTestes();
  ligarRegras();

  // The tax regimes (a list the fiscal pages choose from; older databases may lack it).
  int existe = 0;
  // The table is looked up in PostgreSQL's pg_class first, since selecting from a missing table
  // would raise an error. If the count is 0, the list query simply stays closed.
  BuscarInteiro(conexao(), existe, QStringLiteral("select count(*) from pg_class where relname = 'regime_tributario'"));
  if (existe > 0)
    AbrirSQL(*qrListaRegimeTributario, QStringLiteral("select distinct crt_codigo, crt_descricao from regime_tributario"));
  ativarPaginaModulos(QStringLiteral("Módulos/Mesa"));
}


// With one inner page of "Módulos" asked for, that one stays the active one.
void TfrmConfiguracao::ativarPaginaModulos(const QString& caminho) {
  // A number outside the existing tabs, such as -1, falls back to the page named by caminho. With
  // 3 the PDV page becomes current, whatever caminho says.
  if (tabVisivel_ >= 0 && tabVisivel_ < pcModulos->count())
    pcModulos->setCurrentIndex(tabVisivel_);
  else
    pcModulos->setCurrentWidget(Pagina(caminho));
}

// ---------------------------------------------------------------- layout

void TfrmConfiguracao::montarLayout(int tab_visivel) {
  auto* corpo = new QVBoxLayout(pnCorpo);
  corpo->setContentsMargins(8, 8, 8, 8);

  pnTitulo = new QFrame(pnCorpo);
  pnTitulo->setObjectName(QStringLiteral("pnTitulo"));
  auto* titulo = new QHBoxLayout(pnTitulo);
  lbTitulo = new QLabel(QStringLiteral("Configurações"), pnTitulo);
  lbTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  imgFechar = new TImagemFechar(pnTitulo);
  titulo->addWidget(lbTitulo);
  titulo->addStretch();
  titulo->addWidget(imgFechar);
  corpo->addWidget(pnTitulo);

  pcPrincipal = new QTabWidget(pnCorpo);
  pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
  corpo->addWidget(pcPrincipal, 1);
  // Sets pcModulos, pcFiscal and pcPerifericos while filling pcPrincipal, so pcPrincipal must
  // exist before this call, and the code below that uses pcModulos must come after it.
  montarPaginas();

  pnBotoes = new QFrame(pnCorpo);
  pnBotoes->setObjectName(QStringLiteral("pnBotoes"));
  auto* botoes = new QHBoxLayout(pnBotoes);
  btCancelar = new TBotaoPainel(QStringLiteral("Cancelar"), pnBotoes);
  btConfirmar = new TBotaoPainel(QStringLiteral("Confirmar"), pnBotoes);
  SpeedButton1 = new TBotaoPainel(QStringLiteral("Impressoras"), pnBotoes);
  btManutencao = new TBotaoPainel(QStringLiteral("Manutenção"), pnBotoes);
  btMesa = new TBotaoPainel(QStringLiteral("Mesa"), pnBotoes);
  for (TBotaoPainel* b : {SpeedButton1, btManutencao, btMesa}) botoes->addWidget(b);
  botoes->addStretch();
  botoes->addWidget(btCancelar);
  botoes->addWidget(btConfirmar);
  corpo->addWidget(pnBotoes);

  // Only one inner page of "Módulos" when the caller asks for it.
  tabVisivel_ = tab_visivel;
  // With a negative number the tabs keep the visibility given in PAGINAS. Otherwise the loop
  // overrides it in both directions: 1 leaves Mesa alone in view, and 6 would bring up ECF
  // although the table hides it.
  if (tab_visivel >= 0) {
    if (tab_visivel < pcModulos->count()) pcModulos->setCurrentIndex(tab_visivel);
    for (int i = 0; i < pcModulos->count(); ++i) {
      pcModulos->setTabVisible(i, i == tab_visivel);
      pcModulos->widget(i)->setVisible(i == tab_visivel);
    }
  }
}

// Goes through PAGINAS once, in order. Each entry becomes a scroll area in a tab control:
// pcPrincipal for a page without a slash, else the inner tab control of its parent, which an
// earlier pass of the loop has created.
void TfrmConfiguracao::montarPaginas() {
  for (const DefinicaoPagina& d : PAGINAS) {
    const QString caminho = texto(d.caminho);
    // For "Módulos/Mesa" the slash is at 7, so pai is "Módulos" and legenda is "Mesa". For
    // "Backup" the result is -1, and the page goes into pcPrincipal under its whole path.
    const qsizetype barra = caminho.indexOf(QLatin1Char('/'));
    QTabWidget* abas = pcPrincipal;
    QString legenda = caminho;
    if (barra >= 0) {
      const QString pai = caminho.left(barra);
      legenda = caminho.mid(barra + 1);
      if (pai == QStringLiteral("Módulos")) abas = pcModulos;
      if (pai == QLatin1String("Fiscal")) abas = pcFiscal;
      if (pai == QStringLiteral("Periféricos")) abas = pcPerifericos;
    }
    auto* area = new QScrollArea(abas);
    area->setWidgetResizable(true);
    area->setObjectName(QStringLiteral("ts") + legenda);
    auto* conteudo = new QWidget(area);
    auto* v = new QVBoxLayout(conteudo);
    // This form must stay the first item of the page's layout: adicionar fetches it by index 0 for
    // controls that belong to no group.
    v->addLayout(new QFormLayout);
    area->setWidget(conteudo);
    const int indice = abas->addTab(area, legenda);
    abas->setTabVisible(indice, d.visivel);
    // Two maps for one page: paginas_ holds the scroll area, which is the widget the tab control
    // knows, and corposPaginas_ the content inside it, which is the parent for controls.
    paginas_.insert(caminho, area);
    corposPaginas_.insert(caminho, conteudo);
    // Pages with inner pages hold their tab control below their own controls.
    if (caminho == QStringLiteral("Módulos") || caminho == QLatin1String("Fiscal") ||
        caminho == QStringLiteral("Periféricos")) {
      auto* internas = new QTabWidget(conteudo);
      v->addWidget(internas, 1);
      if (caminho == QStringLiteral("Módulos")) pcModulos = internas;
      if (caminho == QLatin1String("Fiscal")) pcFiscal = internas;
      if (caminho == QStringLiteral("Periféricos")) pcPerifericos = internas;
      internas->setObjectName(QStringLiteral("pc") + legenda);
    }
  }
  // The stretch pushes the controls to the top when the page is taller than they are. It is added
  // after the loop so that it follows an inner tab control too, and grupo relies on it being the
  // last item.
  for (auto it = corposPaginas_.cbegin(); it != corposPaginas_.cend(); ++it)
    static_cast<QVBoxLayout*>(it.value()->layout())->addStretch();
}

// An unknown path gives null, not an error.
QWidget* TfrmConfiguracao::Pagina(const QString& caminho) const { return paginas_.value(caminho); }

// Keys are stored in upper case, so the lookup trims and raises its argument: " ckUtilizaNfe "
// finds CKUTILIZANFE. The result is null for an unknown key and for a key that has no control.
QWidget* TfrmConfiguracao::Controle(const QString& chave) const { return controles_.value(chave.trimmed().toUpper()); }

// Finds the group box of this title on this page, or creates it on first use, so callers need not
// care who comes first and the result is never null. A page missing from PAGINAS throws, which
// exposes a mistyped path as soon as the form is built.
QGroupBox* TfrmConfiguracao::grupo(const QString& pagina, const QString& titulo) {
  // The page is part of the key because titles repeat: "Configurações" exists on both the Gaveta
  // and the Balança page. A line break separates the two parts, as it occurs in neither.
  const QString chave = pagina + QLatin1Char('\n') + titulo;
  if (QGroupBox* g = grupos_.value(chave)) return g;
  QWidget* conteudo = corposPaginas_.value(pagina);
  if (!conteudo) throw std::logic_error("configurações: página inexistente " + pagina.toStdString());
  auto* g = new QGroupBox(titulo, conteudo);
  g->setObjectName(QStringLiteral("gb") + titulo);
  g->setLayout(new QFormLayout);
  auto* v = static_cast<QVBoxLayout*>(conteudo->layout());
  // Before the stretch at the end (and before an inner tab control).
  int pos = v->count() - 1;
  // On a plain page the layout holds the form at 0 and the stretch at 1, so the first group goes
  // in at 1 and the second at 2, in order of creation. On "Fiscal" the tab control sits at 1, so
  // groups are inserted there and push it down.
  for (int i = 0; i < v->count(); ++i)
    if (qobject_cast<QTabWidget*>(v->itemAt(i)->widget())) pos = i;
  v->insertWidget(pos, g);
  grupos_.insert(chave, g);
  return g;
}

// Puts one widget into a form row: in the page's own form when nomeGrupo is empty, else in the
// named group. Rows are appended, so the order of the calls is the order on screen.
void TfrmConfiguracao::adicionar(const QString& pagina, const QString& nomeGrupo, const QString& legenda,
                                 QWidget* controle) {
  QFormLayout* f = nullptr;
  if (nomeGrupo.isEmpty()) {
    QWidget* conteudo = corposPaginas_.value(pagina);
    if (!conteudo) throw std::logic_error("configurações: página inexistente " + pagina.toStdString());
    f = static_cast<QFormLayout*>(static_cast<QVBoxLayout*>(conteudo->layout())->itemAt(0)->layout());
  } else {
    f = static_cast<QFormLayout*>(grupo(pagina, nomeGrupo)->layout());
  }
  // Without a caption the widget takes the full width of the row. That is used for check boxes,
  // option groups and buttons, which carry their own text.
  if (legenda.isEmpty()) {
    f->addRow(controle);
  } else {
    auto* r = new QLabel(legenda, controle->parentWidget());
    // The label is named after its control, "lb" plus the object name, and other methods find it
    // that way to hide or show both together. The control therefore needs its object name before
    // it gets here.
    r->setObjectName(QStringLiteral("lb") + controle->objectName());
    f->addRow(r, controle);
  }
}

// Turns one catalogue entry into a widget and places it on its page. The return value is the
// control that holds the value, even when the form row received a container around it; for an
// entry of kind Nenhum it is null and nothing is placed.
QWidget* TfrmConfiguracao::criarControle(const cfg::ChaveConfiguracao& c) {
  using cfg::Controle;
  QWidget* pai = corposPaginas_.value(c.pagina);
  QWidget* w = nullptr;
  QWidget* linha = nullptr;  // what goes into the form row (the control or its container)
  bool comLegenda = true;
  switch (c.controle) {
    case Controle::Caixa:
    case Controle::Chave: {
      auto* ck = new QCheckBox(c.legenda, pai);
      // Both kinds are a plain QCheckBox, and the kvChave property is all that sets a Chave apart
      // here.
      if (c.controle == Controle::Chave) ck->setProperty("kvChave", true);
      w = ck;
      comLegenda = false;
      break;
    }
    case Controle::Edit:
    case Controle::EditArquivo:
    case Controle::EditPasta: {
      auto* ed = new QLineEdit(pai);
      if (c.segredo) {
        ed->setEchoMode(QLineEdit::Password);
        ed->setProperty("kvSegredo", true);
      }
      // The star in the pattern accepts an empty text as well, so a number can be cleared.
      if (c.digitos) ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed));
      if (c.tamanhoMaximo > 0) {
        const int maximo = c.tamanhoMaximo;
        // The length is enforced when editing ends, on Enter or on leaving the field, and not by
        // setMaxLength. A longer text set from code therefore stays whole until the user finishes
        // an edit in that field.
        connect(ed, &QLineEdit::editingFinished, this, [this, ed, maximo] { cortarTexto(ed, maximo); });
      }
      w = ed;
      if (c.controle != Controle::Edit) {
        // A file or folder edit shares its row with a browse button, so both go into one
        // container. The container becomes the form row, while w stays the edit that holds the
        // value.
        auto* caixa = new QWidget(pai);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        ed->setParent(caixa);
        h->addWidget(ed, 1);
        h->addWidget(new TBotaoCaminho(ed, c.controle == Controle::EditPasta, caixa));
        linha = caixa;
      }
      break;
    }
    case Controle::EditRotulado:
      w = new TEditRotulado(pai);
      break;
    case Controle::ComboTexto:
    case Controle::ComboLista:
    case Controle::ComboIndice:
    case Controle::SimNao: {
      auto* cb = new QComboBox(pai);
      cb->addItems(c.itens);
      cb->setEditable(c.controle == Controle::ComboTexto);
      // Filling an empty combo box selects its first item, so the index is set explicitly: 1 for
      // SimNao, 0 for ComboIndice and -1, nothing chosen, for the other kinds. Only ComboTexto
      // accepts text outside its list.
      cb->setCurrentIndex(c.controle == Controle::SimNao ? 1 : -1);
      if (c.controle == Controle::ComboIndice) cb->setCurrentIndex(0);
      w = cb;
      break;
    }
    case Controle::Opcoes: {
      auto* rg = new TGrupoOpcoes(c.legenda, c.itens, pai);
      rg->setItemIndex(0);
      w = rg;
      comLegenda = false;
      break;
    }
    case Controle::Spin: {
      auto* sp = new QSpinBox(pai);
      // QSpinBox clamps values to its range and starts with 0 to 99, so the limits of the entry
      // must be in place before a value is loaded.
      sp->setRange(c.minimo, c.maximo);
      w = sp;
      break;
    }
    case Controle::Numero:
      w = new TEditNumero(pai);
      break;
    case Controle::Nenhum:
      return nullptr;
  }
  w->setObjectName(c.nomeControle);
  // The generic load and save take the controls of Tag 1 (a labelled edit has
  // it too, and is passed over by its class).
  w->setProperty("Tag", c.origem == cfg::Origem::Generica || c.controle == Controle::EditRotulado ? 1 : 0);
  // Without a container the control is its own row. The kvOculto mark goes on the row widget, so a
  // path button disappears along with its edit.
  if (!linha) linha = w;
  if (!c.visivel) linha->setProperty("kvOculto", true);
  adicionar(c.pagina, c.grupo, comLegenda ? c.legenda : QString(), linha);
  return w;
}

// Works in stages: create the controls, point the twin keys at them, hide what is marked, and then
// take the pointers that the rules use. Each stage needs the result of the ones before.
void TfrmConfiguracao::montarControlesCatalogo() {
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    // Entries of origin Loja get no control here and no place in controles_, so Controle gives
    // null for their keys.
    if (c.origem == cfg::Origem::Loja) continue;
    if (c.origem == cfg::Origem::Gemea) continue;  // after every control exists
    QWidget* w = criarControle(c);
    controles_.insert(c.chave.toUpper(), w);
  }
  // A twin key gets the widget of the key named in gemea, so both keys lead to one control. This
  // needs a second pass because the other entry may come later in the catalogue.
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo())
    if (c.origem == cfg::Origem::Gemea) controles_.insert(c.chave.toUpper(), Controle(c.gemea));

  // Controls hidden for good, and groups with nothing shown.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("kvOculto").toBool()) {
      w->setVisible(false);
      if (auto* r = findChild<QLabel*>(QStringLiteral("lb") + w->objectName())) r->setVisible(false);
    }
  // A group disappears when every control in it is marked hidden; labels do not count. This runs
  // before the company controls and the buttons are added, so a group is judged by its catalogue
  // controls alone, and one created later is not looked at.
  for (QGroupBox* g : grupos_) {
    bool algum = false;
    // Adding a row to the group's form makes the group box the parent of the widget. Direct
    // children are therefore the rows, and the parts inside a container are not counted
    // separately.
    for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->property("kvOculto").toBool() && !qobject_cast<QLabel*>(w)) algum = true;
    if (!algum) g->setVisible(false);
  }

  // The rules below work through these members, so each key must stay in the catalogue with a
  // control of the class named here.
  ckUtilizaNFE = ControleDe<QCheckBox>(QStringLiteral("CKUTILIZANFE"));
  ckUtilizaSAT = ControleDe<QCheckBox>(QStringLiteral("CKUTILIZASAT"));
  ckUtilizaGaveta = ControleDe<QCheckBox>(QStringLiteral("CKUTILIZAGAVETA"));
  ckUtilizaBalanca = ControleDe<QCheckBox>(QStringLiteral("CKUTILIZABALANCA"));
  ckbFiscalViaTerminal = ControleDe<QCheckBox>(QStringLiteral("CKBFISCALVIATERMINAL"));
  ckImprimirDuasViasCupomBalcao = ControleDe<QCheckBox>(QStringLiteral("CKIMPRIMIRDUASVIASCUPOMBALCAO"));
  ckImprimirVariasViasCupomBalcao = ControleDe<QCheckBox>(QStringLiteral("CKIMPRIMIRVARIASVIASCUPOMBALCAO"));
  ckbDesabilitarGridProdutos = ControleDe<QCheckBox>(QStringLiteral("CKBDESABILITARGRIDPRODUTOS"));
  ckCouvertMesa = ControleDe<QCheckBox>(QStringLiteral("CKCOUVERTMESA"));
  ckCouvertComanda = ControleDe<QCheckBox>(QStringLiteral("CKCOUVERTCOMANDA"));
  ckDesabiltaAberturaAuto = ControleDe<QCheckBox>(QStringLiteral("CKDESABILTAABERTURAAUTO"));
  cbTaxaAdicional = ControleDe<QComboBox>(QStringLiteral("TAXAADICIONAL"));
  cbTaxaAdicionalComanda = ControleDe<QComboBox>(QStringLiteral("TAXAADICIONALCOMANDA"));
  cbBalancaBaud = ControleDe<QComboBox>(QStringLiteral("CBBALANCABAUD"));
  cbBalancaDataBits = ControleDe<QComboBox>(QStringLiteral("CBBALANCADATABITS"));
  cbBalancaPortaSerial = ControleDe<QComboBox>(QStringLiteral("CBBALANCAPORTASERIAL"));
  cbPortaImpGaveta = ControleDe<QComboBox>(QStringLiteral("CBPORTAIMPGAVETA"));
  cbSATRedeProxy = ControleDe<QComboBox>(QStringLiteral("CBSATREDEPROXY"));
  cbxGP = ControleDe<QComboBox>(QStringLiteral("CBXGP"));
  edMensagemTxServico = ControleDe<QLineEdit>(QStringLiteral("EDMENSAGEMTXSERVICO"));
  edMensagemCouvertMesa = ControleDe<QLineEdit>(QStringLiteral("EDMENSAGEMCOUVERTMESA"));
  edMensagemCouvertComanda = ControleDe<QLineEdit>(QStringLiteral("EDMENSAGEMCOUVERTCOMANDA"));
  edNFCeAguardar = ControleDe<QLineEdit>(QStringLiteral("EDNFCEAGUARDAR"));
  edNFCeTentativas = ControleDe<QLineEdit>(QStringLiteral("EDNFCETENTATIVAS"));
  edNFCeIntervalo = ControleDe<QLineEdit>(QStringLiteral("EDNFCEINTERVALO"));
  edNFCeTimeOut = ControleDe<QLineEdit>(QStringLiteral("EDNFCETIMEOUT"));
  edSATVersaoLayout = ControleDe<QLineEdit>(QStringLiteral("EDSATVERSAOLAYOUT"));
  edNFCeNumSerieCertificado = ControleDe<QLineEdit>(QStringLiteral("EDNFCENUMSERIECERTIFICADO"));
  edNFCeSenhaCertificado = ControleDe<QLineEdit>(QStringLiteral("EDNFCESENHACERTIFICADO"));
  edNFCeCaminhoCertificado = ControleDe<QLineEdit>(QStringLiteral("EDNFCECAMINHOCERTIFICADO"));
  edNFCeIdToken = ControleDe<QLineEdit>(QStringLiteral("EDNFCEIDTOKEN"));
  edNFCeToken = ControleDe<QLineEdit>(QStringLiteral("EDNFCETOKEN"));
  edContadorCPF = ControleDe<QLineEdit>(QStringLiteral("CONTADOR_CPF"));
  // grupo returns the box the catalogue has already filled, or creates an empty one. The page and
  // title must match the catalogue's spelling exactly, or the rules would act on a second, empty
  // box.
  gbGaveta = grupo(QStringLiteral("Periféricos/Gaveta"), QStringLiteral("Configurações"));
  gbBalanca = grupo(QStringLiteral("Periféricos/Balança"), QStringLiteral("Configurações"));
  gbSAT = grupo(QStringLiteral("Fiscal/MFe"), QStringLiteral("SAT / MFE"));
  gbWiFi = grupo(QStringLiteral("Fiscal/MFe"), QStringLiteral("WiFi"));
  gbPPPoE = grupo(QStringLiteral("Fiscal/MFe"), QStringLiteral("PPPoE"));
  gbIPFIX = grupo(QStringLiteral("Fiscal/MFe"), QStringLiteral("IPFIX"));

  // "Forma de Emissão": shown, disabled, not stored.
  cbNFCeFormaEmissao = new QComboBox(corposPaginas_.value(QStringLiteral("Fiscal/Geral")));
  cbNFCeFormaEmissao->setObjectName(QStringLiteral("cbNFCeFormaEmissao"));
  cbNFCeFormaEmissao->addItems({QStringLiteral("teNormal"), QStringLiteral("teContingencia"), QStringLiteral("teSCAN"),
                                QStringLiteral("teDPEC"), QStringLiteral("teFSDA"), QStringLiteral("teSVCAN"),
                                QStringLiteral("teSVCRS"), QStringLiteral("teSVCSP"), QStringLiteral("teOffLine")});
  // Disabled only as a control; the items remain, so code can still select one to display.
  cbNFCeFormaEmissao->setEnabled(false);
  adicionar(QStringLiteral("Fiscal/Geral"), QStringLiteral("Geral"), QStringLiteral("Forma de Emissão"), cbNFCeFormaEmissao);

  // "Tipo PC" (config.ini).
  cbTipoPC = new QComboBox(corposPaginas_.value(QStringLiteral("Geral")));
  cbTipoPC->setObjectName(QStringLiteral("cbTipoPC"));
  cbTipoPC->addItems({QStringLiteral("SERVIDOR"), QStringLiteral("TERMINAL")});
  adicionar(QStringLiteral("Geral"), QString(), QStringLiteral("Tipo PC"), cbTipoPC);

  // The counter receipt message: an edit of the page that no key keeps.
  edMensagemBalcao = new QLineEdit(corposPaginas_.value(QStringLiteral("Módulos/Balcão")));
  edMensagemBalcao->setObjectName(QStringLiteral("edMensagemBalcao"));
  adicionar(QStringLiteral("Módulos/Balcão"), QStringLiteral("Parâmetros"), QStringLiteral("Mensagem no cupom"),
            edMensagemBalcao);
}

// Adds the settings kept outside the catalogue. Controls made by dbCaixa and dbEdit are bound to a
// column of qrEmpresa through dsEmpresa; those made by edit and chave are plain widgets that
// something else has to fill and read.
void TfrmConfiguracao::montarControlesEmpresa() {
  auto dbCaixa = [this](const char* pagina, const char* g, const char* legenda, const char* campo) {
    auto* ck = new dbui::DBCheckBox(texto(legenda), corposPaginas_.value(texto(pagina)));
    ck->setObjectName(QStringLiteral("ckdb_") + texto(campo));
    ck->setDataSource(dsEmpresa);
    ck->setDataField(texto(campo));
    // Each bound column is noted in camposEmpresa_. Controls built without these helpers, such as
    // the segment choice and the interest type, add their column themselves, and a new one must do
    // the same.
    camposEmpresa_ << texto(campo);
    adicionar(texto(pagina), texto(g), QString(), ck);
    return ck;
  };
  auto dbEdit = [this](const char* pagina, const char* g, const char* legenda, const char* campo, const char* formato) {
    auto* ed = new dbui::DBEdit(dsEmpresa, texto(campo), corposPaginas_.value(texto(pagina)));
    camposEmpresa_ << texto(campo);
    // One column can have editors on two main pages, so the page is part of the name: taxa_juros
    // gives "eddb_taxa_juros_Módulos" and "eddb_taxa_juros_Fiscal". The same suffix keeps their
    // labels apart.
    ed->setObjectName(QStringLiteral("eddb_") + texto(campo) + QLatin1Char('_') + texto(pagina).section(QLatin1Char('/'), 0, 0));
    if (formato) ed->setDisplayFormat(texto(formato));
    adicionar(texto(pagina), texto(g), texto(legenda), ed);
    return ed;
  };
  auto edit = [this](const char* pagina, const char* g, const char* legenda, const char* nome) {
    auto* ed = new QLineEdit(corposPaginas_.value(texto(pagina)));
    ed->setObjectName(texto(nome));
    adicionar(texto(pagina), texto(g), texto(legenda), ed);
    return ed;
  };
  auto chave = [this](const char* pagina, const char* g, const char* legenda, const char* nome) {
    auto* ck = new QCheckBox(texto(legenda), corposPaginas_.value(texto(pagina)));
    ck->setObjectName(texto(nome));
    ck->setProperty("kvChave", true);
    adicionar(texto(pagina), texto(g), QString(), ck);
    return ck;
  };

  // Geral
  auto* segmento = new dbui::DBRadioGroup(QStringLiteral("Segmento"), corposPaginas_.value(QStringLiteral("Geral")));
  segmento->setObjectName(QStringLiteral("rgdb_ramo_atividade"));
  // Captions and stored values are matched by position: RESTAURANTE stands for 0 and LOJA for 1.
  // Reordering one list without the other would change what existing records mean.
  segmento->setItems({QStringLiteral("RESTAURANTE"), QStringLiteral("LOJA")}, {0, 1});
  segmento->setDataSource(dsEmpresa);
  segmento->setDataField(QStringLiteral("ramo_atividade"));
  camposEmpresa_ << QStringLiteral("ramo_atividade");
  adicionar(QStringLiteral("Geral"), QString(), QString(), segmento);
  dbCaixa("Geral", "Caixa", "Caixa único", "b_pdv_coletivo");
  dbCaixa("Geral", "Caixa", "Fechamento de caixa com vendas em aberto", "b_permite_fechamento_caixa_venda_aberta");
  dbCaixa("Geral", "Caixa", "Fechamento de caixa por qualquer usuário", "b_permite_fechamento_caixa_outro_usuario");
  dbCaixa("Geral", "Caixa", "Fechamento de caixa que recebeu pagamento parcial",
          "b_permite_fechamento_caixa_venda_pag_antecipado");
  dbCaixa("Geral", "Caixa", "Buscar valores no fechamento do caixa", "b_buscar_valores_fechamento_caixa");
  dbCaixa("Geral", "Pedidos", "Bloquear Promoções geral", "b_happy_hour");
  dbCaixa("Geral", "Pedidos", "Abrir tela de observação automaticamente", "abrir_obs_automatico");
  dbCaixa("Geral", "Estoque", "Atualizar valor Custo Produto quando atualizar os ingredientes",
          "b_atualiza_custo_material_composicao");
  dbCaixa("Geral", "Estoque", "Rendimento custo do ingrediente na entrada de estoque",
          "b_considera_rendimento_entrada_composicao");
  dbCaixa("Geral", "Estoque", "Não permitir vender produto com estoque zerado", "config_vende_estoque_negativo");
  dbCaixa("Geral", "Impressão", "Imprimir Linha Separadora", "imprimir_linha");

  // Balcão and PDV: one column, two editors.
  editoresSemNegativo << dbEdit("Módulos/Balcão", "Parâmetros", "Comissao de vendedor (%)", "comissao_vendedor", "0.00")
                      << dbEdit("Módulos/PDV", "Parâmetros", "Comissao de vendedor (%)", "comissao_vendedor", "0.00");

  // Financeiro (Módulos and Fiscal): the interest of sales on account.
  auto financeiro = [&](const char* pagina, dbui::DBComboBox*& tipo, dbui::DBEdit*& moraValor, dbui::DBEdit*& moraPercent,
                        dbui::DBLookupComboBox*& devolucao) {
    // Runs once for each of the two financial pages and fills the members passed by reference.
    // Both runs bind to the same columns through dsEmpresa, so the pages are two views of one
    // setting and not two settings.
    editoresSemNegativo << dbEdit(pagina, "Juros", "Taxa de juros (%)", "taxa_juros", nullptr);
    tipo = new dbui::DBComboBox(dsEmpresa, QStringLiteral("tipo_calculo_juros"), corposPaginas_.value(texto(pagina)));
    camposEmpresa_ << QStringLiteral("tipo_calculo_juros");
    tipo->setObjectName(QStringLiteral("cbdb_tipo_calculo_juros_") + texto(pagina).section(QLatin1Char('/'), 0, 0));
    // The values start at 1, not at the list position: the third item stands for 3 and the fourth
    // for 4. qrEmpresaTipoCalculoJurosChange compares with these two numbers to enable the
    // matching daily charge, so the two places must change together.
    tipo->setItems({QStringLiteral("Juros simples"), QStringLiteral("Juros composto"),
                    QStringLiteral("Juros com mora (valor fixo)"), QStringLiteral("Juros com mora (percentual)")},
                   {1, 2, 3, 4});
    adicionar(texto(pagina), QStringLiteral("Juros"), QStringLiteral("Tipo de cálculo de juros"), tipo);
    moraValor = dbEdit(pagina, "Juros", "Mora diária (R$)", "juros_mora_valor", nullptr);
    moraPercent = dbEdit(pagina, "Juros", "Mora diária (%)", "juros_mora_percent", nullptr);
    editoresSemNegativo << moraValor << moraPercent;
    devolucao = new dbui::DBLookupComboBox(corposPaginas_.value(texto(pagina)));
    devolucao->setObjectName(QStringLiteral("lcbContaDevolucao_") + texto(pagina).section(QLatin1Char('/'), 0, 0));
    // The list shows descricao and identifies an account by id_conta. Only the list source is set
    // here, no column of qrEmpresa, so the chosen account does not travel with the bound fields.
    devolucao->setListSource(dsContaDevolucao, QStringLiteral("id_conta"), QStringLiteral("descricao"));
    adicionar(texto(pagina), QStringLiteral("Juros"), QStringLiteral("Conta Devolução"), devolucao);
  };
  financeiro("Módulos/Financeiro", cbTipoCalculoJuros, edJurosMoraValor, edJurosMoraPercent, lcbContaDevolucao);
  financeiro("Fiscal/Financeiro", cbTipoCalculoJurosFiscal, edJurosMoraValorFiscal, edJurosMoraPercentFiscal,
             lcbContaDevolucaoFiscal);
  // The two lists choose one account.
  auto acompanhar = [](QComboBox* de, QComboBox* para) {
    // Copying the bare index is right because both combos list the same query in the same order.
    // The blocker keeps the partner from signalling back, and it also silences any other listener
    // of that partner during the copy.
    QObject::connect(de, &QComboBox::currentIndexChanged, para, [para](int i) {
      const QSignalBlocker bloqueio(para);
      para->setCurrentIndex(i);
    });
  };
  acompanhar(lcbContaDevolucao, lcbContaDevolucaoFiscal);
  acompanhar(lcbContaDevolucaoFiscal, lcbContaDevolucao);
  auto* filtro = new FiltroSemNegativo(this);
  // One filter object serves all the collected editors and is owned by the form. An editor that
  // should refuse the minus sign has to be in editoresSemNegativo before this loop.
  for (dbui::DBEdit* e : editoresSemNegativo) e->installEventFilter(filtro);

  // Dados NFCe: company-wide number and series, or this terminal's.
  edNumeroNFCe = dbEdit("Fiscal/Dados NFCe", "NFCe", "Última nota", "numero_nfce", nullptr);
  edSerieNFCe = dbEdit("Fiscal/Dados NFCe", "NFCe", "Série", "serie_nfce", nullptr);
  // This pair lies in the same group and has the same captions as the bound pair above;
  // AjustaSerieNumeroFiscal decides which one is seen. These two are plain edits, so dsEmpresa
  // does not fill them.
  edSerieTerminal = edit("Fiscal/Dados NFCe", "NFCe", "Série", "edSerieTerminal");
  edNumeroTerminal = edit("Fiscal/Dados NFCe", "NFCe", "Última nota", "edNumeroTerminal");

  // Dados NFe
  dbEdit("Fiscal/Dados NFe", "NFe", "Série", "serie_nfe", nullptr);
  dbEdit("Fiscal/Dados NFe", "NFe", "Última Nota", "numero_nfe", nullptr);
  dbCaixa("Fiscal/Dados NFe", "NFe", "Inserir custo de IPI e Substituição tributária no custo do produto",
          "inserir_custos_impostos_importacao_nfe");
  {
    QWidget* pai = corposPaginas_.value(QStringLiteral("Fiscal/Dados NFe"));
    // adicionar takes a single widget per row, so the account edit, its search button and the
    // label beside them are wrapped in one container.
    auto* caixa = new QWidget(pai);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    edContaPadraoCPagar = new QLineEdit(caixa);
    edContaPadraoCPagar->setObjectName(QStringLiteral("edContaPadraoCPagar"));
    btContaPadraoCPagar = new QToolButton(caixa);
    btContaPadraoCPagar->setText(QStringLiteral("..."));
    lbContaPadraoCPagar = new QLabel(QStringLiteral("Conta"), caixa);
    h->addWidget(edContaPadraoCPagar);
    h->addWidget(btContaPadraoCPagar);
    h->addWidget(lbContaPadraoCPagar, 1);
    adicionar(QStringLiteral("Fiscal/Dados NFe"), QStringLiteral("NFe"),
              QStringLiteral("Nota de Entrada: Conta padrão para lançamento de contas a pagar"), caixa);
  }

  // WebService: the technical contact of the fiscal documents.
  const char* const resp = "Responsável Técnico";
  edRespTecCnpj = edit("Fiscal/WebService", resp, "Cnpj", "edRespTecCnpj");
  edRespTecEmail = edit("Fiscal/WebService", resp, "E-mail", "edRespTecEmail");
  edRespTecFone = edit("Fiscal/WebService", resp, "Telefone", "edRespTecFone");
  edRespTecContato = edit("Fiscal/WebService", resp, "Contato", "edRespTecContato");
  edRespTecIdCsrt = edit("Fiscal/WebService", resp, "ID CSRT", "edRespTecIdCsrt");
  edRespTecHashCsrt = edit("Fiscal/WebService", resp, "Hash CSRT", "edRespTecHashCsrt");

  // Integrações
  tgIfoodAtivo = chave("Integrações", "Integração Ifood", "Ativar", "tgIfoodAtivo");
  edIfoodMerchantId = edit("Integrações", "Integração Ifood", "Perfil", "edIfoodMerchantId");
  edIfoodLogin = edit("Integrações", "Integração Ifood", "Login", "edIfoodLogin");
  edIfoodSenha = edit("Integrações", "Integração Ifood", "Senha", "edIfoodSenha");
  edIfoodToken = edit("Integrações", "Integração Ifood", "Token Atual", "edIfoodToken");
  edIfoodValidade = edit("Integrações", "Integração Ifood", "Validade Atual", "edIfoodValidade");
  edIfoodSenha->setEchoMode(QLineEdit::Password);
  // The current token is a secret: shown masked and never edited here.
  edIfoodToken->setEchoMode(QLineEdit::Password);
  edIfoodToken->setReadOnly(true);
  edIfoodValidade->setReadOnly(true);
  // The two edits are created and then hidden together with their labels, so the members stay
  // valid for code that uses them. The casts give the list a common element type.
  for (QWidget* w : {static_cast<QWidget*>(edIfoodLogin), static_cast<QWidget*>(edIfoodSenha)}) {
    w->setVisible(false);
    if (auto* r = findChild<QLabel*>(QStringLiteral("lb") + w->objectName())) r->setVisible(false);
  }
  tgComandaWebAtivo = chave("Integrações", "Cardápio Online", "Ativar", "tgComandaWebAtivo");
  edComandaWebToken = edit("Integrações", "Cardápio Online", "Token", "edComandaWebToken");
  edComandaWebToken->setEchoMode(QLineEdit::Password);
  tgIntegracaoAtivo = chave("Integrações", "Integração Loja Virtual", "Integração de venda - Portal", "tgIntegracaoAtivo");
  tgIntegracaoMotoboyApp =
      chave("Integrações", "Integração Loja Virtual", "Integração Motoboy - App", "tgIntegracaoMotoboyApp");
  for (int i = 0; i < 10; ++i) {
    // The array counts from 0, the captions and object names from 1: index 0 is "Forma de Pgto 1"
    // and edEcommerceId1. The byte arrays are named variables because edit receives bare pointers
    // into them.
    const QByteArray legenda = QStringLiteral("Forma de Pgto %1").arg(i + 1).toUtf8();
    const QByteArray nome = QStringLiteral("edEcommerceId%1").arg(i + 1).toUtf8();
    edEcommerceId[i] = edit("Integrações", "Integração Loja Virtual", legenda.constData(), nome.constData());
  }
  // Hides the whole box, including the two switches and the ten payment edits. They still exist
  // and can be read and written from code.
  grupo(QStringLiteral("Integrações"), QStringLiteral("Integração Loja Virtual"))->setVisible(false);

  // Backup Automático
  auto horario = [&](const char* legenda, const char* nome) {
    QLineEdit* ed = edit("Backup", "Backup Automático", legenda, nome);
    // With this mask the colon is always part of the text, so a field without a time reads ":" and
    // not an empty string. A test for "no time entered" has to allow for that.
    ed->setInputMask(QStringLiteral("99:99"));
    return ed;
  };
  edHorario1 = horario("HORARIO 1", "edHorario1");
  edHorario2 = horario("HORARIO 2", "edHorario2");
  edHorario3 = horario("HORARIO 3", "edHorario3");

  // Pages never shown: order slips and the night club.
  dbCaixa("Módulos/Casa Noturna", "", "Utiliza controle de ambiente", "b_utiliza_controle_ambiente");
  // These columns are bound like any other although their page has no visible tab, so they also
  // appear in camposEmpresa_.
  dbEdit("Módulos/Comanda", "Numeração", "Número inicial", "numero_comanda_inicio", nullptr);
  dbEdit("Módulos/Comanda", "Numeração", "Número final", "numero_comanda_fim", nullptr);
  auto* documento = new dbui::DBComboBox(dsEmpresa, QStringLiteral("campo_doc_cliente_cnoturna"),
                                         corposPaginas_.value(QStringLiteral("Módulos/Casa Noturna")));
  documento->setObjectName(QStringLiteral("cbdb_campo_doc_cliente_cnoturna"));
  // The column stores the letter, C for CPF and R for RG, not the caption.
  documento->setItems({QStringLiteral("CPF"), QStringLiteral("RG")}, {QStringLiteral("C"), QStringLiteral("R")});
  camposEmpresa_ << QStringLiteral("campo_doc_cliente_cnoturna");
  adicionar(QStringLiteral("Módulos/Casa Noturna"), QString(), QStringLiteral("Documento do cliente"), documento);
  dbCaixa("Módulos/Casa Noturna", "Controle de Clientes", "Utiliza controle de clientes", "b_utiliza_controle_cliente");
  grupo(QStringLiteral("Módulos/Casa Noturna"), QStringLiteral("Controle de Clientes"))->setVisible(false);
}

// Only creates and places the buttons; ligarRegras connects them. Since rows are appended, a
// button in a group that the catalogue filled comes below that group's settings.
void TfrmConfiguracao::montarBotoes() {
  auto botao = [this](const char* pagina, const char* g, const char* legenda, const char* nome) {
    auto* b = new TBotaoPainel(texto(legenda), corposPaginas_.value(texto(pagina)));
    b->setObjectName(texto(nome));
    adicionar(texto(pagina), texto(g), QString(), b);
    return b;
  };
  btVinculacaoAmbiente = botao("Módulos/Mesa", "", "Vinculação mesa e ambiente", "btVinculacaoAmbiente");
  btTestarGaveta = botao("Periféricos/Gaveta", "Configurações", "Testar Abertura", "btTestarGaveta");
  btBalancaLerPeso = botao("Periféricos/Balança", "Configurações", "Testar Leitura de Peso", "btBalancaLerPeso");
  btNFCeSelecionarCertificado =
      botao("Fiscal/Certificado", "Certificado", "Selecionar Certificado", "btNFCeSelecionarCertificado");
  btNFCeCNPJCertificado = botao("Fiscal/Certificado", "Certificado", "CNPJ", "btNFCeCNPJCertificado");
  btNFCeDataValidadeCertificado =
      botao("Fiscal/Certificado", "Certificado", "Data de Validade", "btNFCeDataValidadeCertificado");
  btNFCeNumSerieCertificado = botao("Fiscal/Certificado", "Certificado", "Num.Série", "btNFCeNumSerieCertificado");
  btNFCeSubjectNameCertificado =
      botao("Fiscal/Certificado", "Certificado", "Subject Name", "btNFCeSubjectNameCertificado");
  btNFCeSha256Certificado = botao("Fiscal/Certificado", "Certificado", "SHA256+RSA", "btNFCeSha256Certificado");
  btnInicializarSAT = botao("Fiscal/MFe", "SAT / MFE", "Inicializar", "btnInicializarSAT");
  btnConsultarSAT = botao("Fiscal/MFe", "SAT / MFE", "Consultar SAT", "btnConsultarSAT");
  btnExtrairLog = botao("Fiscal/MFe", "SAT / MFE", "Extrair Log", "btnExtrairLog");
  btnExportar = botao("Módulos/Utilitários", "", "Exportar CSV", "btnExportar");
  btExportarPacote = botao("Módulos/Utilitários", "", "Exportar Pacotes CSV", "btExportarPacote");
  Button4 = botao("Módulos/Utilitários", "", "Importação de Clientes", "Button4");
  btImportacaoProdutos = botao("Módulos/Utilitários", "", "Importação de Produtos", "btImportacaoProdutos");
  cxButton4 = botao("Módulos/Utilitários", "", "Log Cancelamento Venda", "cxButton4");
  cxButton5 = botao("Módulos/Utilitários", "", "Log Cancelamento Item", "cxButton5");
  Button2 = botao("Integrações", "Integração Ifood", "Ligações Pagamentos IFOOD", "Button2");
  btExecutarBackup = botao("Backup", "Backup Local", "Executar", "btExecutarBackup");
}

// Connects each control to its handler. It reads the members set by the earlier building steps, so
// a button or check box has to be created before this runs.
void TfrmConfiguracao::ligarRegras() {
  auto clique = [this](QAbstractButton* b, void (TfrmConfiguracao::*h)()) {
    connect(b, &QAbstractButton::clicked, this, acao([this, h] { (this->*h)(); }));
  };
  clique(btCancelar, &TfrmConfiguracao::btCancelarClick);
  clique(btConfirmar, &TfrmConfiguracao::btConfirmarClick);
  clique(SpeedButton1, &TfrmConfiguracao::SpeedButton1Click);
  clique(btManutencao, &TfrmConfiguracao::btManutencaoClick);
  clique(btMesa, &TfrmConfiguracao::btMesaClick);
  clique(btVinculacaoAmbiente, &TfrmConfiguracao::btVinculacaoAmbienteClick);
  connect(imgFechar, &TImagemFechar::clicked, this, acao([this] { imgFecharClick(); }));
  // clicked is emitted for the user's click but not when code calls setChecked. Loading a stored
  // value therefore does not run these rules, which is why aplicarRegras calls several of the
  // handlers directly.
  clique(ckUtilizaNFE, &TfrmConfiguracao::ckUtilizaNFEClick);
  clique(ckUtilizaGaveta, &TfrmConfiguracao::ckUtilizaGavetaClick);
  clique(ckUtilizaBalanca, &TfrmConfiguracao::ckUtilizaBalancaClick);
  clique(ckUtilizaSAT, &TfrmConfiguracao::ckUtilizaSATClick);
  clique(ckbFiscalViaTerminal, &TfrmConfiguracao::ckbFiscalViaTerminalClick);
  clique(ckImprimirDuasViasCupomBalcao, &TfrmConfiguracao::ckImprimirDuasViasCupomBalcaoClick);
  clique(ckImprimirVariasViasCupomBalcao, &TfrmConfiguracao::ckImprimirVariasViasCupomBalcaoClick);
  clique(btContaPadraoCPagar, &TfrmConfiguracao::edContaPadraoCPagarButtonClick);
  // Unlike clicked, textChanged also fires when code sets the text, so the certificate buttons
  // follow a serial number that is loaded or filled in by another handler.
  connect(edNFCeNumSerieCertificado, &QLineEdit::textChanged, this, [this] { edNFCeNumSerieCertificadoChange(); });
  // This signal comes for changes made by code as well as by the user, but not when the same index
  // is set again.
  connect(cbSATRedeProxy, &QComboBox::currentIndexChanged, this, [this] { cbSATRedeProxyChange(); });
  connect(ControleDe<TGrupoOpcoes>(QStringLiteral("RGSATREDETIPOINTER")), &TGrupoOpcoes::clicado, this,
          [this] { rgSATRedeTipoInterClick(); });
  connect(ControleDe<TGrupoOpcoes>(QStringLiteral("RGSATREDETIPOLAN")), &TGrupoOpcoes::clicado, this,
          [this] { rgSATRedeTipoLanClick(); });
  // activated is emitted only for a choice by the user. Setting the index while loading does not
  // run this handler.
  connect(ControleDe<QComboBox>(QStringLiteral("CBNFCETIPOEMISSAOSSLLIB")), &QComboBox::activated, this,
          [this] { cbNFCeTipoEmissaoSSLLibChange(); });
  // A call without a field is taken as a change of the whole record and refreshes the rule too.
  // Changes to other columns are passed over; the name is compared without regard to case.
  dsEmpresa->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    if (!f || f->FieldName().compare(QLatin1String("tipo_calculo_juros"), Qt::CaseInsensitive) == 0)
      qrEmpresaTipoCalculoJurosChange();
  };

  clique(btTestarGaveta, &TfrmConfiguracao::btTestarGavetaClick);
  clique(btBalancaLerPeso, &TfrmConfiguracao::btBalancaLerPesoClick);
  clique(btNFCeSelecionarCertificado, &TfrmConfiguracao::btNFCeSelecionarCertificadoClick);
  clique(btNFCeCNPJCertificado, &TfrmConfiguracao::btNFCeCNPJCertificadoClick);
  clique(btNFCeDataValidadeCertificado, &TfrmConfiguracao::btNFCeDataValidadeCertificadoClick);
  clique(btNFCeNumSerieCertificado, &TfrmConfiguracao::btNFCeNumSerieCertificadoClick);
  clique(btNFCeSubjectNameCertificado, &TfrmConfiguracao::btNFCeSubjectNameCertificadoClick);
  clique(btNFCeSha256Certificado, &TfrmConfiguracao::btNFCeSha256CertificadoClick);
  clique(btnInicializarSAT, &TfrmConfiguracao::btnInicializarSATClick);
  clique(btnConsultarSAT, &TfrmConfiguracao::btnConsultarSATClick);
  clique(btnExtrairLog, &TfrmConfiguracao::btnExtrairLogClick);
  clique(btnExportar, &TfrmConfiguracao::btnExportarClick);
  clique(btExportarPacote, &TfrmConfiguracao::btExportarPacoteClick);
  clique(Button4, &TfrmConfiguracao::Button4Click);
  clique(cxButton4, &TfrmConfiguracao::cxButton4Click);
  clique(cxButton5, &TfrmConfiguracao::cxButton5Click);
  clique(btImportacaoProdutos, &TfrmConfiguracao::btImportacaoProdutosClick);
  clique(Button2, &TfrmConfiguracao::Button2Click);
  clique(btExecutarBackup, &TfrmConfiguracao::btExecutarBackupClick);
}

// ---------------------------------------------------------------- rules

void TfrmConfiguracao::cortarTexto(QLineEdit* edit, int maximo) {
  // With maximo 3, "ABCDE" becomes "ABC". A text within the limit is not set again, which would
  // move the cursor for nothing.
  if (edit->text().size() > maximo) edit->setText(edit->text().left(maximo));
}

// Only the inner tab control goes away; controls placed directly on the "Fiscal" page stay in
// view.
void TfrmConfiguracao::ckUtilizaNFEClick() { pcFiscal->setVisible(ckUtilizaNFE->isChecked()); }
// Disabling the box disables everything in it, including the "Testar Abertura" button. The check
// box itself must lie outside this group, or clearing it would lock it as well.
void TfrmConfiguracao::ckUtilizaGavetaClick() { gbGaveta->setEnabled(ckUtilizaGaveta->isChecked()); }
// Works like the drawer rule: the "Testar Leitura de Peso" button sits in the same box and is
// switched along with the settings.
void TfrmConfiguracao::ckUtilizaBalancaClick() { gbBalanca->setEnabled(ckUtilizaBalanca->isChecked()); }
// The box also holds the buttons Inicializar, Consultar SAT and Extrair Log, which come and go
// with it.
void TfrmConfiguracao::ckUtilizaSATClick() { gbSAT->setVisible(ckUtilizaSAT->isChecked()); }
void TfrmConfiguracao::ckbFiscalViaTerminalClick() { AjustaSerieNumeroFiscal(); }

// This handler and the next keep the two copy options from both being on, while both may be off.
// Checking one clears the other with setChecked, which emits no clicked, so the two handlers do
// not set each other off.
void TfrmConfiguracao::ckImprimirDuasViasCupomBalcaoClick() {
  if (ckImprimirDuasViasCupomBalcao->isChecked()) ckImprimirVariasViasCupomBalcao->setChecked(false);
}

void TfrmConfiguracao::ckImprimirVariasViasCupomBalcaoClick() {
  if (ckImprimirVariasViasCupomBalcao->isChecked()) ckImprimirDuasViasCupomBalcao->setChecked(false);
}

// Shows one of the two pairs of number and series editors, each with its label. aplicarRegras does
// not include this rule, so changing ckbFiscalViaTerminal from code leaves the editors as they
// were until this is called.
void TfrmConfiguracao::AjustaSerieNumeroFiscal() {
  const bool terminal = ckbFiscalViaTerminal->isChecked();
  // The company-wide editors, or this terminal's in their place.
  for (QWidget* w : {static_cast<QWidget*>(edNumeroNFCe), static_cast<QWidget*>(edSerieNFCe)}) {
    w->setVisible(!terminal);
    // The label is found by the name that adicionar gave it. Renaming one of these edits after it
    // was placed would leave its caption behind.
    if (auto* r = findChild<QLabel*>(QStringLiteral("lb") + w->objectName())) r->setVisible(!terminal);
  }
  for (QWidget* w : {static_cast<QWidget*>(edNumeroTerminal), static_cast<QWidget*>(edSerieTerminal)}) {
    w->setVisible(terminal);
    if (auto* r = findChild<QLabel*>(QStringLiteral("lb") + w->objectName())) r->setVisible(terminal);
  }
}

void TfrmConfiguracao::edNFCeNumSerieCertificadoChange() {
  // Spaces alone count as no serial number. The four buttons below are disabled then, while the
  // select button and the SHA256 button are not governed by this rule.
  const bool serie = !edNFCeNumSerieCertificado->text().trimmed().isEmpty();
  for (QWidget* b : {btNFCeCNPJCertificado, btNFCeDataValidadeCertificado, btNFCeNumSerieCertificado,
                     btNFCeSubjectNameCertificado})
    b->setEnabled(serie);
}

void TfrmConfiguracao::cbSATRedeProxyChange() {
  // Index 0 stands for no proxy, and -1 means nothing is chosen; both disable the four proxy
  // fields. Any index from 1 up enables them.
  const bool proxy = cbSATRedeProxy->currentIndex() != 0 && cbSATRedeProxy->currentIndex() >= 0;
  // The result of Controle is used without a check, so these four keys must stay in the catalogue
  // with a control.
  for (const char* k : {"EDSATREDEPROXYIP", "EDSATREDEPROXYPORTA", "EDSATREDEPROXYUSER", "EDSATREDEPROXYSENHA"})
    Controle(QString::fromLatin1(k))->setEnabled(proxy);
}

void TfrmConfiguracao::rgSATRedeTipoInterClick() {
  // The second option, index 1, shows the WiFi box. Any other choice hides it, and no choice at
  // all does the same.
  gbWiFi->setVisible(ControleDe<TGrupoOpcoes>(QStringLiteral("RGSATREDETIPOINTER"))->ItemIndex() == 1);
}

void TfrmConfiguracao::rgSATRedeTipoLanClick() {
  // Index 1 shows the PPPoE box and 2 the IPFIX box, so the two never appear together. Index 0
  // hides both.
  const int tipo = ControleDe<TGrupoOpcoes>(QStringLiteral("RGSATREDETIPOLAN"))->ItemIndex();
  gbPPPoE->setVisible(tipo == 1);
  gbIPFIX->setVisible(tipo == 2);
}

void TfrmConfiguracao::qrEmpresaTipoCalculoJurosChange() {
  // The data source may report a change while the query is closed, and the column may be missing
  // from the record. Both cases, like a null value, count as type 0.
  db::Field* f = qrEmpresa->Active() ? qrEmpresa->FindField(QStringLiteral("tipo_calculo_juros")) : nullptr;
  const int tipo = f && !f->IsNull() ? f->AsInteger() : 0;
  // Type 3 opens the daily charge in R$ and type 4 the one in percent, on both financial pages at
  // once. With 0, 1 or 2 neither can be edited. The text of a disabled editor is left as it is.
  for (QWidget* w : {edJurosMoraValor, edJurosMoraValorFiscal}) w->setEnabled(tipo == 3);
  for (QWidget* w : {edJurosMoraPercent, edJurosMoraPercentFiscal}) w->setEnabled(tipo == 4);
}

// Brings the screen in line with the values the controls hold at this moment, so it belongs after
// they have been filled. It is needed because a check box set from code does not emit clicked.
void TfrmConfiguracao::aplicarRegras() {
  ckUtilizaGavetaClick();
  ckUtilizaBalancaClick();
  edNFCeNumSerieCertificadoChange();
  ckUtilizaNFEClick();
  ckUtilizaSATClick();
  cbSATRedeProxyChange();
  // The network groups start hidden; the "Tipo Rede" choices show them.
  gbWiFi->setVisible(false);
  gbPPPoE->setVisible(false);
  gbIPFIX->setVisible(false);
}

// ---------------------------------------------------------------- buttons

void TfrmConfiguracao::btCancelarClick() {
  // Tag is set before Close, so whoever reads it once the window has closed finds 0.
  Tag = 0;
  Close();
}

// Closing by the image takes the same path as Cancelar, so both leave the same Tag.
void TfrmConfiguracao::imgFecharClick() { btCancelarClick(); }

void TfrmConfiguracao::SpeedButton1Click() {
  // The printer set-up screen, in its printer mode.
  auto f = CriarFormulario(QStringLiteral("TfrmConfiguracaoImpressoras"), this, {-1});
  // The property has to be set between creating the form and showing it, so that it is in place
  // when the form's show code runs.
  f->setProperty("ModoImpressora", true);
  ExibirModal(*f);
}

void TfrmConfiguracao::btManutencaoClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmExecutarScript"), this);
  ExibirModal(*f);
}

// The form is created by its class name, so this code does not depend on that form's header; the
// name must match the one the form factory knows.
void TfrmConfiguracao::btMesaClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmCadastrarMesa"), this);
  ExibirModal(*f);
}

void TfrmConfiguracao::btVinculacaoAmbienteClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmVinculacaomesaeambiente"), this);
  ExibirModal(*f);
}

void TfrmConfiguracao::btAlterarClick() {
  // Puts the company record into edit state only from Browse. With the query closed or empty there
  // is no row to edit, and a record already being edited or inserted is left alone, so repeated
  // calls do no harm.
  if (qrEmpresa->Active() && !qrEmpresa->IsEmpty() && qrEmpresa->State() == db::DataSetState::Browse) qrEmpresa->Edit();
}
