// The printers of this terminal (see TfrmConfiguracaoImpressoras.h).
#include "admin/printers/TfrmConfiguracaoImpressoras.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "printing/ImpressoraPOS.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString NOVAS = QStringLiteral("NOVAS_IMPRESSORAS");

struct Setor {
  const char* secao;
  const char* titulo;
};
constexpr Setor kPadrao[] = {{"PIZZA", "Pizza"},     {"COZINHA", "Cozinha"}, {"BAR", "Bar"},
                             {"ESPETOS", "Churrasqueira"}, {"OUTROS", "Outros"}, {"CAIXA", "Caixa"},
                             {"DELIVERY", "Delivery"}, {"MOBILE", "Mobile/Conta"}};
constexpr int kProducao = 5;  // the first rows of the standard page are the production printers
constexpr Setor kMobile[] = {{"MOBILE_PIZZA", "Pizza"}, {"MOBILE_COZINHA", "Cozinha"}, {"MOBILE_BAR", "Bar"},
                             {"MOBILE_ESPETOS", "Churrasqueira"}, {"MOBILE_OUTROS", "Outros"}};
constexpr int kNovas = 10;

QLabel* cabecalho(QWidget* pai, const QString& texto) {
  auto* l = new QLabel(texto, pai);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- a row

QString TfrmConfiguracaoImpressoras::LinhaImpressora::Secao() const {
  return edNome ? edNome->text().trimmed() : secao;
}

int TfrmConfiguracaoImpressoras::LinhaImpressora::Modelo() const {
  return modeloAlterado ? cbModelo->currentIndex() : modeloLido;
}

int TfrmConfiguracaoImpressoras::LinhaImpressora::Colunas() const {
  if (seColunas) return seColunas->value();
  if (!colunasAlteradas) return colunasLidas;
  return cbColunas->currentText() == QLatin1String("48") ? 48 : 32;
}

// ---------------------------------------------------------------- the form

TfrmConfiguracaoImpressoras::TfrmConfiguracaoImpressoras(QWidget* sender, int) : TfrmPadrao(sender) {
  setObjectName(QStringLiteral("frmConfiguracaoImpressoras"));
  setWindowTitle(QStringLiteral("Configurações "));
  setStyleSheet(aparencia::FolhaEstilo());

  auto* corpo = new QVBoxLayout(pnCorpo);
  corpo->setContentsMargins(8, 8, 8, 8);

  pnTopo = new QFrame(pnCorpo);
  pnTopo->setObjectName(QStringLiteral("pnTopo"));
  auto* topo = new QHBoxLayout(pnTopo);
  lbTitulo = cabecalho(pnTopo, QStringLiteral("Impressoras"));
  lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
  imgFechar = new TImagemFechar(pnTopo);
  imgFechar->setObjectName(QStringLiteral("imgFechar"));
  topo->addWidget(lbTitulo, 1);
  topo->addWidget(imgFechar);
  connect(imgFechar, &TImagemFechar::clicked, this, [this] { dbui::ExecutarAcao([this] { btCancelaClick(); }); });
  corpo->addWidget(pnTopo);

  pcPrincipal = new QTabWidget(pnCorpo);
  pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
  tsImpressao = new QWidget(pcPrincipal);
  tsImpressao->setObjectName(QStringLiteral("tsImpressao"));
  pcPrincipal->addTab(tsImpressao, QStringLiteral("Impressão"));
  pcImpressao = new QTabWidget(tsImpressao);
  pcImpressao->setObjectName(QStringLiteral("pcImpressao"));
  (new QVBoxLayout(tsImpressao))->addWidget(pcImpressao);
  corpo->addWidget(pcPrincipal, 1);

  // "Impressoras Padrão"
  tsImpressorasPadrao = new QWidget(pcImpressao);
  tsImpressorasPadrao->setObjectName(QStringLiteral("tsImpressorasPadrao"));
  pcImpressao->addTab(tsImpressorasPadrao, QStringLiteral("Impressoras Padrão"));
  linhasPadrao.reserve(std::size(kPadrao));
  for (const Setor& s : kPadrao)
    linhasPadrao.push_back(novaLinha(tsImpressorasPadrao, QString::fromLatin1(s.secao), QString::fromUtf8(s.titulo), false, true));
  ckReplicar = new QCheckBox(QStringLiteral("Replicar"), tsImpressorasPadrao);
  ckReplicar->setObjectName(QStringLiteral("ckReplicar"));
  {
    auto* g = qobject_cast<QGridLayout*>(tsImpressorasPadrao->layout());
    // The heading, the production rows, "Replicar", then the cashier, delivery and mobile rows.
    g->addWidget(cabecalho(tsImpressorasPadrao, QStringLiteral("Produção")), 0, 0);
    g->addWidget(ckReplicar, 2 + kProducao, 0, 1, 2);
  }

  // "Novas Impressoras"
  tsNovasImpressoras = new QWidget(pcImpressao);
  tsNovasImpressoras->setObjectName(QStringLiteral("tsNovasImpressoras"));
  const int abaNovas = pcImpressao->addTab(tsNovasImpressoras, QStringLiteral("Novas Impressoras"));
  pcImpressao->setTabVisible(abaNovas, false);
  linhasNovas.reserve(kNovas);
  for (int n = 1; n <= kNovas; ++n)
    linhasNovas.push_back(novaLinha(tsNovasImpressoras, QString(), QStringLiteral("Impressora %1").arg(n), true, false));

  // "Mobile"
  tsMobile = new QWidget(pcImpressao);
  tsMobile->setObjectName(QStringLiteral("tsMobile"));
  pcImpressao->addTab(tsMobile, QStringLiteral("Mobile"));
  ckTrabalharMobile = new QCheckBox(QStringLiteral("Trabalhar Impressoras MOBILE"), tsMobile);
  ckTrabalharMobile->setObjectName(QStringLiteral("ckTrabalharMobile"));
  linhasMobile.reserve(std::size(kMobile));
  for (const Setor& s : kMobile)
    linhasMobile.push_back(novaLinha(tsMobile, QString::fromLatin1(s.secao), QString::fromUtf8(s.titulo), false, false));
  qobject_cast<QGridLayout*>(tsMobile->layout())->addWidget(ckTrabalharMobile, 0, 0, 1, 3);

  pnBotoes = new QFrame(pnCorpo);
  pnBotoes->setObjectName(QStringLiteral("pnBotoes"));
  auto* botoes = new QHBoxLayout(pnBotoes);
  botoes->addStretch(1);
  btConfirmar = new TBotaoPainel(QStringLiteral("Confirmar"), pnBotoes);
  btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
  btCancela = new TBotaoPainel(QStringLiteral("Cancelar"), pnBotoes);
  btCancela->setObjectName(QStringLiteral("btCancela"));
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancela);
  connect(btConfirmar, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btConfirmarClick(); }); });
  connect(btCancela, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btCancelaClick(); }); });
  corpo->addWidget(pnBotoes);

  // The rows stay at the top of their pages.
  for (QWidget* pagina : {tsImpressorasPadrao, tsNovasImpressoras, tsMobile}) {
    auto* g = qobject_cast<QGridLayout*>(pagina->layout());
    g->setRowStretch(g->rowCount(), 1);
  }
  ligarLinhas(linhasPadrao);
  ligarLinhas(linhasNovas);
  ligarLinhas(linhasMobile);
}

TfrmConfiguracaoImpressoras::~TfrmConfiguracaoImpressoras() { VUVePosPrinter1.Desativar(); }

TfrmConfiguracaoImpressoras::LinhaImpressora TfrmConfiguracaoImpressoras::novaLinha(QWidget* pagina, const QString& secao,
                                                                                    const QString& titulo, bool extra,
                                                                                    bool lista) {
  auto* g = qobject_cast<QGridLayout*>(pagina->layout());
  if (!g) {
    g = new QGridLayout(pagina);
    // Row 0: the page's own heading or switch; row 1: the column captions.
    const int c0 = extra ? 2 : 1;
    g->addWidget(cabecalho(pagina, QStringLiteral("Modelo")), 1, c0);
    g->addWidget(cabecalho(pagina, QStringLiteral("Nome PC")), 1, c0 + 1);
    g->addWidget(cabecalho(pagina, QStringLiteral("Nome da Impresora")), 1, c0 + 2);
    g->addWidget(cabecalho(pagina, QStringLiteral("Colunas")), 1, c0 + 3);
    if (extra) g->addWidget(cabecalho(pagina, QStringLiteral("Nome")), 1, 1);
  }
  // The standard page leaves one grid row free after the production printers for "Replicar".
  int linha = g->rowCount();
  if (lista && linha == 2 + kProducao) ++linha;
  const QString nome = QString(secao).remove(QLatin1Char('_'));

  LinhaImpressora l;
  l.secao = secao;
  int c = 0;
  l.lbTitulo = new QLabel(titulo, pagina);
  g->addWidget(l.lbTitulo, linha, c++);
  if (extra) {
    l.edNome = new QLineEdit(pagina);
    l.edNome->setObjectName(QStringLiteral("edNomeImpressora%1").arg(linha - 1));
    g->addWidget(l.edNome, linha, c++);
  }
  l.cbModelo = new QComboBox(pagina);
  l.cbModelo->addItems({QStringLiteral("TEXTO"), QStringLiteral("EPSON"), QStringLiteral("BEMATECH"), QStringLiteral("DARUMA")});
  g->addWidget(l.cbModelo, linha, c++);
  l.edServidor = new QLineEdit(pagina);
  g->addWidget(l.edServidor, linha, c++);
  l.edImpressora = new QLineEdit(pagina);
  g->addWidget(l.edImpressora, linha, c++);
  if (lista) {
    l.cbColunas = new QComboBox(pagina);
    l.cbColunas->addItems({QStringLiteral("32"), QStringLiteral("48")});
    l.cbColunas->setCurrentIndex(1);
    g->addWidget(l.cbColunas, linha, c++);
  } else {
    l.seColunas = new QSpinBox(pagina);
    l.seColunas->setRange(1, 999);
    l.seColunas->setValue(48);
    g->addWidget(l.seColunas, linha, c++);
  }
  l.btTestar = new QPushButton(QStringLiteral("Testar"), pagina);
  g->addWidget(l.btTestar, linha, c++);
  l.btConfig = new QPushButton(QStringLiteral("Config"), pagina);
  g->addWidget(l.btConfig, linha, c++);
  if (lista) {
    l.btSecao = new QPushButton(secao, pagina);
    l.btSecao->setVisible(false);
    g->addWidget(l.btSecao, linha, c++);
  }
  if (!nome.isEmpty()) {
    l.cbModelo->setObjectName(QStringLiteral("cbModelo") + nome);
    l.edServidor->setObjectName(QStringLiteral("edServidor") + nome);
    l.edImpressora->setObjectName(QStringLiteral("edImpressora") + nome);
    (lista ? static_cast<QWidget*>(l.cbColunas) : l.seColunas)->setObjectName(QStringLiteral("Colunas") + nome);
  }
  return l;
}

void TfrmConfiguracaoImpressoras::ligarLinhas(std::vector<LinhaImpressora>& linhas) {
  // The rows are in place for the form's life: a handler finds its row by its position.
  for (size_t i = 0; i < linhas.size(); ++i) {
    LinhaImpressora& l = linhas[i];
    auto linha = [&linhas, i]() -> LinhaImpressora& { return linhas[i]; };
    connect(l.cbModelo, &QComboBox::currentIndexChanged, this, [this, linha] {
      if (!carregando_) linha().modeloAlterado = true;
    });
    if (l.cbColunas)
      connect(l.cbColunas, &QComboBox::currentIndexChanged, this, [this, linha] {
        if (!carregando_) linha().colunasAlteradas = true;
      });
    connect(l.btTestar, &QPushButton::clicked, this, [this, linha] { dbui::ExecutarAcao([&] { btTestarClick(linha()); }); });
    connect(l.btConfig, &QPushButton::clicked, this, [this, linha] { dbui::ExecutarAcao([&] { btConfigClick(linha()); }); });
    if (l.btSecao)
      connect(l.btSecao, &QPushButton::clicked, this,
              [this, linha] { dbui::ExecutarAcao([&] { AbrirConfiguracaoImpressora(linha().secao); }); });
  }
}

// ---------------------------------------------------------------- the section keys

TfrmConfiguracaoImpressoras::DadosSetorImpressora TfrmConfiguracaoImpressoras::LerSetorImpressora(const QString& secao) {
  const ini::IniFile f(ArquivoImpressoras());
  DadosSetorImpressora d;
  d.modelo = f.ReadInteger(secao, QStringLiteral("MODELO"), 0);
  d.colunas = f.ReadInteger(secao, QStringLiteral("COLUNAS"), 48);
  d.servidor = f.ReadString(secao, QStringLiteral("SERVIDOR"), QString());
  d.impressora = f.ReadString(secao, QStringLiteral("IMPRESSORA"), QString());
  return d;
}

void TfrmConfiguracaoImpressoras::GravarSetorImpressora(const QString& secao, const DadosSetorImpressora& d) {
  ini::IniFile f(ArquivoImpressoras());
  f.WriteInteger(secao, QStringLiteral("MODELO"), d.modelo);
  f.WriteInteger(secao, QStringLiteral("COLUNAS"), d.colunas);
  f.WriteString(secao, QStringLiteral("SERVIDOR"), d.servidor);
  f.WriteString(secao, QStringLiteral("IMPRESSORA"), d.impressora);
}

void TfrmConfiguracaoImpressoras::carregarLinha(LinhaImpressora& l, const DadosSetorImpressora& d) {
  l.modeloLido = d.modelo;
  l.colunasLidas = d.colunas;
  l.modeloAlterado = l.colunasAlteradas = false;
  // A model outside the list shows as the text model, as it prints.
  l.cbModelo->setCurrentIndex(d.modelo >= 0 && d.modelo <= 3 ? d.modelo : 0);
  l.edServidor->setText(d.servidor);
  l.edImpressora->setText(d.impressora);
  if (l.cbColunas) l.cbColunas->setCurrentIndex(d.colunas == 48 ? 1 : 0);
  if (l.seColunas) l.seColunas->setValue(d.colunas);  // brought into 1 to 999
}

// ---------------------------------------------------------------- load and save

void TfrmConfiguracaoImpressoras::FormShow() {
  TfrmPadrao::FormShow();
  ArredondarPainel(pnTopo, 12);
  ArredondarPainel(pnBotoes, 12);
  CarregarImpressoras();
}

void TfrmConfiguracaoImpressoras::CarregarImpressoras() {
  carregando_ = true;
  for (LinhaImpressora& l : linhasPadrao) carregarLinha(l, LerSetorImpressora(l.secao));
  ckTrabalharMobile->setChecked(LerBoolean(QStringLiteral("IMPMOBILE_ATIVO"), false));
  for (LinhaImpressora& l : linhasMobile) carregarLinha(l, LerSetorImpressora(l.secao));
  for (int n = 1; n <= kNovas; ++n) {
    LinhaImpressora& l = linhasNovas[n - 1];
    const QString nome = LerNomeNovaImpressora(n);
    l.edNome->setText(nome);
    carregarLinha(l, nome.trimmed().isEmpty() ? DadosSetorImpressora{} : LerSetorImpressora(nome.trimmed()));
  }
  ckReplicar->setChecked(LerBoolean(QStringLiteral("IMPRESSORA_REPLICAR_PRODUCAO"), false));
  carregando_ = false;
  if (ModoImpressora) {
    pcPrincipal->setCurrentWidget(tsImpressao);
    pcImpressao->setCurrentWidget(tsImpressorasPadrao);
  }
}

void TfrmConfiguracaoImpressoras::btConfirmarClick() {
  if (!ModoSalvarImp && !PerguntaSimNao(QStringLiteral("Confirma as alterações?"), QStringLiteral("ATENÇÃO"), true)) return;
  GravaBoolean(QStringLiteral("IMPRESSORA_REPLICAR_PRODUCAO"), ckReplicar->isChecked());
  GravarImpressoras();
  for (const LinhaImpressora& l : linhasNovas) {
    const QString nome = l.Secao();
    if (!nome.isEmpty())
      GravarSetorImpressora(nome, {l.Modelo(), l.Colunas(), l.edServidor->text(), l.edImpressora->text()});
  }
  GravarNomesNovasImpressoras();
  GravaBoolean(QStringLiteral("IMPMOBILE_ATIVO"), ckTrabalharMobile->isChecked());
  for (const LinhaImpressora& l : linhasMobile)
    GravarSetorImpressora(l.secao, {l.Modelo(), l.Colunas(), l.edServidor->text(), l.edImpressora->text()});
  ConfirmouConfig = true;
  Tag = 1;
  Close();
}

void TfrmConfiguracaoImpressoras::GravarImpressoras() {
  for (const LinhaImpressora& l : linhasPadrao)
    GravarSetorImpressora(l.secao, {l.Modelo(), l.Colunas(), l.edServidor->text(), l.edImpressora->text()});
}

void TfrmConfiguracaoImpressoras::GravarNomesNovasImpressoras() {
  ini::IniFile f(ArquivoConfiguracao());
  for (int n = 1; n <= kNovas; ++n) f.WriteString(NOVAS, QStringLiteral("IMP%1").arg(n), linhasNovas[n - 1].Secao());
}

void TfrmConfiguracaoImpressoras::btCancelaClick() { Close(); }

// ---------------------------------------------------------------- test print and options

void TfrmConfiguracaoImpressoras::btTestarClick(LinhaImpressora& l) {
  const QString secao = l.Secao();
  if (secao.isEmpty()) return;  // an extra printer without a name
  TestarImpressora(secao, l.edServidor->text(), l.edImpressora->text(), l.Modelo(), l.Colunas());
}

void TfrmConfiguracaoImpressoras::btConfigClick(LinhaImpressora& l) {
  const QString secao = l.Secao();
  if (secao.isEmpty()) return;
  AbrirConfiguracaoPOS(secao, l.Modelo(), l.edServidor->text(), l.edImpressora->text());
}

void TfrmConfiguracaoImpressoras::PrepararImpressoraTeste(dev::PosPrinter& p, int modelo, const QString& porta,
                                                          int colunas) {
  p.Modelo = modelo >= 1 && modelo <= 3 ? dev::ModeloPorIndice(modelo) : dev::ppTexto;
  p.Porta = porta;
  p.ArqLOG.clear();
  p.LinhasBuffer = 0;
  p.LinhasEntreCupons = 5;
  p.EspacoEntreLinhas = 0;
  p.ColunasFonteNormal = colunas;
  p.ControlePorta = false;
  p.TraduzirTags = true;
  p.IgnorarTags = false;
  p.PaginaDeCodigo = dev::pc1252;
  p.ConfigBarras.MostrarCodigo = false;
  p.ConfigBarras.LarguraLinha = 0;
  p.ConfigBarras.Altura = 0;
  p.ConfigQRCode.Tipo = 1;
  p.ConfigQRCode.LarguraModulo = 1;
  p.ConfigQRCode.ErrorLevel = 0;
  p.ConfigLogo.KeyCode1 = 32;
  p.ConfigLogo.KeyCode2 = 32;
  p.ConfigLogo.FatorX = 1;
  p.ConfigLogo.FatorY = 1;
}

bool TfrmConfiguracaoImpressoras::ConfigurarImpressoraTeste(int modelo, const QString& porta, int colunas, QString* erro) {
  dev::PosPrinter& p = VUVePosPrinter1;
  if (p.Ativo()) p.Desativar();
  PrepararImpressoraTeste(p, modelo, porta, colunas);
  try {
    p.Ativar();
    return true;
  } catch (const dev::PosPrinterErro& e) {
    *erro = e.message();
  } catch (const std::exception& e) {
    *erro = QString::fromUtf8(e.what());
  }
  return false;
}

void TfrmConfiguracaoImpressoras::TestarImpressora(const QString&, const QString& servidor, const QString& impressora,
                                                   int modelo, int colunas) {
  ImprimirTeste(
      VUVePosPrinter1,
      [&](QString* erro) {
        return ConfigurarImpressoraTeste(modelo, EnderecoImpressora(modelo, servidor, impressora), colunas, erro);
      },
      [&] {
        return QStringList{QStringLiteral("</zera>"), QStringLiteral("</linha_dupla>"),
                           QStringLiteral("Teste impressora ") + impressora + QStringLiteral(" OK!"),
                           QStringLiteral("</corte_total>")}
            .join(CRLF);
      });
}

void TfrmConfiguracaoImpressoras::ImprimirTeste(dev::PosPrinter& p, const std::function<bool(QString*)>& ativar,
                                                const std::function<QString()>& texto) {
  // The print lock keeps the test apart from the tickets other threads print;
  // the messages wait for the user outside it.
  QString erro;
  bool ativou = false;
  {
    TravaImpressao trava;
    ativou = ativar(&erro);
  }
  if (!ativou)
    ui::Mensagem(QStringLiteral("Erro ao ativar a porta da impressora, verifique a porta!!! Detalhe do erro:") + CRLF + erro,
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
  bool imprimiu = false;
  {
    TravaImpressao trava;
    try {
      p.Imprimir(TextoImpressora(texto()), false, true, true, 1);
      imprimiu = true;
    } catch (const dev::PosPrinterErro& e) {
      erro = e.message();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
    // Released after a failed print too: the port is not held until the next test.
    p.Desativar();
  }
  if (!imprimiu) frmmenu().MostrarMensagem(QStringLiteral("Erro na impressão: ") + erro);
}

void TfrmConfiguracaoImpressoras::AbrirConfiguracaoPOS(const QString& secao, int modelo, const QString& servidor,
                                                       const QString& impressora) {
  // The ESC/POS options form reads its section from its constructor and its
  // model and address from its Qt properties.
  std::unique_ptr<QDialog> f = CriarFormulario(QStringLiteral("TFrmPosPrinterConfig"), this, {secao});
  f->setProperty("Modelo", modelo);
  f->setProperty("Porta", EnderecoImpressora(modelo, servidor, impressora));
  ExibirModal(*f);
}

void TfrmConfiguracaoImpressoras::AbrirConfiguracaoImpressora(const QString& secao) {
  std::unique_ptr<QDialog> f = CriarFormulario(QStringLiteral("TfrmConfiguracaoImpressora"), nullptr, {});
  f->setProperty("NomeImpressora", secao);
  ExibirModal(*f);
}
