#include "admin/printers/TFrmPosPrinterConfig.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QShowEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "printing/ColunasCupom.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kRegua =
    QStringLiteral("....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8");

// The ruler cut to `colunas` characters; wider than the ruler, blanks on its left.
QString Regua(int colunas) {
  if (colunas <= 0) return QString();
  return colunas <= kRegua.size() ? kRegua.left(colunas) : kRegua.rightJustified(colunas, QLatin1Char(' '));
}

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The QR code sample addresses: the system's web portal.
const QString kSite = QStringLiteral("https://www.zandrifood.com.br");

}  // namespace

QStringList PaginaTesteFontes(const dev::PosPrinter& p) {
  const int normal = p.ColunasFonteNormal, expandida = p.ColunasFonteExpandida(),
            condensada = p.ColunasFonteCondensada();
  return {S("</zera>"),
          S("</linha_dupla>"),
          S("FONTE NORMAL: ") + QString::number(normal) + S(" Colunas"),
          Regua(normal),
          S("<e>EXPANDIDO: ") + QString::number(expandida) + S(" Colunas"),
          Regua(expandida),
          S("</e><c>CONDENSADO: ") + QString::number(condensada) + S(" Colunas"),
          Regua(condensada),
          S("<e><c>EXPANDIDO + CONDENSADO: ") + S("32") + S(" Colunas"),
          Regua(32),
          S("</c></e><n>FONTE NEGRITO</N>"),
          S("<in>FONTE INVERTIDA</in>"),
          S("<S>FONTE SUBLINHADA</s>"),
          S("<i>FONTE ITALICO</i>"),
          S("FONTE NORMAL"),
          S("</linha_simples>"),
          S("<n>LIGA NEGRITO"),
          S("<i>LIGA ITALICO"),
          S("<S>LIGA SUBLINHADA"),
          S("<c>LIGA CONDENSADA"),
          S("<e>LIGA EXPANDIDA"),
          S("</fn>FONTE NORMAL"),
          S("</linha_simples>"),
          S("<e><n>NEGRITO E EXPANDIDA</n></e>"),
          S("</fn>FONTE NORMAL"),
          S("<in><c>INVERTIDA E CONDENSADA</c></in>"),
          S("</fn>FONTE NORMAL"),
          S("</linha_simples>"),
          S("</FB>FONTE TIPO B"),
          S("<n>FONTE NEGRITO</N>"),
          S("<e>FONTE EXPANDIDA</e>"),
          S("<in>FONTE INVERTIDA</in>"),
          S("<S>FONTE SUBLINHADA</s>"),
          S("<i>FONTE ITALICO</i>"),
          S("</FA>FONTE TIPO A"),
          S("FONTE NORMAL"),
          S("</corte_total>")};
}

QStringList PaginaTesteFontesLinhaALinha(const dev::PosPrinter& p) {
  QStringList l = PaginaTesteFontes(p);
  // Without the expanded + condensed line and its ruler (indexes 8 and 9).
  l.remove(8, 2);
  l.replace(l.indexOf(S("</c></e><n>FONTE NEGRITO</N>")), S("</c><n>FONTE NEGRITO</N>"));
  l.replace(l.lastIndexOf(S("FONTE NORMAL")), S("</FN>FONTE NORMAL"));
  return l;
}

QString TextoStatusImpressora(int status) {
  const QStringList nomes = dev::NomesStatus(status);
  if (nomes.isEmpty()) return S("Nennhum Erro encontrado");
  QString t;
  for (const QString& n : nomes) t += n + S(", ");
  return t;
}

// ---------------------------------------------------------------- the form

namespace {

QSpinBox* campoNumero(QWidget* pai, int minimo, int maximo, const char* nome) {
  auto* s = new QSpinBox(pai);
  s->setRange(minimo, maximo);
  s->setObjectName(QString::fromLatin1(nome));
  return s;
}

QCheckBox* caixa(QWidget* pai, const char* texto, const char* nome) {
  auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

}  // namespace

TFrmPosPrinterConfig::TFrmPosPrinterConfig(QWidget* sender, const QString& nome) : QDialog(sender) {
  if (nome.trimmed().isEmpty()) ui::Abort();
  nome_impressora = nome;
  setWindowTitle(S("Configuração de impressora ESC/POS") + S(" - ") + nome_impressora);

  auto* raiz = new QVBoxLayout(this);
  auto* opcoes = new QGridLayout;
  raiz->addLayout(opcoes);
  int r = 0;
  auto linha = [&](const char* rotulo, QWidget* w) {
    opcoes->addWidget(new QLabel(QString::fromUtf8(rotulo), this), r, 0);
    opcoes->addWidget(w, r++, 1);
  };
  seColunas = campoNumero(this, 1, 999, "seColunas");
  seColunas->setValue(48);
  linha("Colunas", seColunas);
  seEspacos = campoNumero(this, 0, 255, "seEspacos");
  linha("Espaços", seEspacos);
  cbxPagCodigo = new QComboBox(this);
  cbxPagCodigo->addItems({S("pcNone"), S("pc437"), S("pc850"), S("pc852"), S("pc860"), S("pcUTF8"), S("pc1252")});
  linha("Pag.codigo (suporte à acentuação)", cbxPagCodigo);
  seBuffer = campoNumero(this, 0, 255, "seBuffer");
  linha("Buffer", seBuffer);
  seLinhasPular = campoNumero(this, 0, 255, "seLinhasPular");
  linha("Linhas Pular", seLinhasPular);
  seBarrasLargura = campoNumero(this, 0, 5, "seBarrasLargura");
  linha("Cod.Barras / Largura", seBarrasLargura);
  seBarrasAltura = campoNumero(this, 0, 255, "seBarrasAltura");
  linha("Cod.Barras / Altura", seBarrasAltura);
  seQRCodeTipo = campoNumero(this, 1, 2, "seQRCodeTipo");
  linha("QRCode / Tipo", seQRCodeTipo);
  seQRCodeLarguraModulo = campoNumero(this, 1, 16, "seQRCodeLarguraModulo");
  linha("Largura Mod.", seQRCodeLarguraModulo);
  seQRCodeErrorLevel = campoNumero(this, 0, 3, "seQRCodeErrorLevel");
  linha("ErrorLevel", seQRCodeErrorLevel);
  seLogoKC1 = campoNumero(this, 32, 126, "seLogoKC1");
  linha("LogoTipo / KC1", seLogoKC1);
  seLogoKC2 = campoNumero(this, 32, 126, "seLogoKC2");
  linha("KC2", seLogoKC2);
  seLogoFatorX = campoNumero(this, 1, 4, "seLogoFatorX");
  linha("FatorX", seLogoFatorX);
  seLogoFatorY = campoNumero(this, 1, 4, "seLogoFatorY");
  linha("FatorY", seLogoFatorY);
  cbTraduzirTags = caixa(this, "TraduzirTags", "cbTraduzirTags");
  cbIgnorarTags = caixa(this, "IgnorarTags", "cbIgnorarTags");
  cbControlePorta = caixa(this, "Controle Porta", "cbControlePorta");
  cbImp58 = caixa(this, "Imp 58 mm", "cbImp58");
  cbCorteParcial = caixa(this, "Corte Parcial", "cbCorteParcial");
  cbHRI = caixa(this, "Exibe Numero", "cbHRI");
  for (QCheckBox* c : {cbTraduzirTags, cbIgnorarTags, cbControlePorta, cbImp58, cbCorteParcial, cbHRI})
    opcoes->addWidget(c, r++, 0, 1, 2);
  edLog = new QLineEdit(this);
  edLog->hide();
  cbxPorta = new QComboBox(this);
  cbxPorta->setEditable(true);
  cbxPorta->hide();
  raiz->addWidget(new QLabel(
      S("- Utilize preferencialmente o caminho compartilhado da impressora ao invés da porta (exemplo: "
        "\\\\localhost\\imp1)"),
      this));
  raiz->addWidget(new QLabel(
      S("- Se não existir o modelo da sua impressora ou  se a impressora não responder ao comando (mesmo se o "
        "fabricante selecionado estiver correto), tente utilizar a opção ppEscPosEpson"),
      this));

  pgLog = new QTabWidget(this);
  tsImprimir = new QWidget(pgLog);
  mImp = new QPlainTextEdit(tsImprimir);
  (new QVBoxLayout(tsImprimir))->addWidget(mImp);
  pgLog->addTab(tsImprimir, S("Texto a Imprimir"));
  tsLog = new QWidget(pgLog);
  mLog = new QPlainTextEdit(tsLog);
  mLog->setReadOnly(true);
  (new QVBoxLayout(tsLog))->addWidget(mLog);
  pgLog->addTab(tsLog, S("Eventos Log"));
  raiz->addWidget(pgLog);

  auto* botoes = new QGridLayout;
  raiz->addLayout(botoes);
  int b = 0;
  auto botao = [&](const char* texto, void (TFrmPosPrinterConfig::*handler)()) {
    auto* bt = new QPushButton(QString::fromUtf8(texto), this);
    connect(bt, &QPushButton::clicked, this, [this, handler] { dbui::ExecutarAcao([this, handler] { (this->*handler)(); }); });
    botoes->addWidget(bt, b / 4, b % 4);
    ++b;
    return bt;
  };
  bGravar = botao("Gravar", &TFrmPosPrinterConfig::bGravarClick);
  bImprimir = botao("Imprimir", &TFrmPosPrinterConfig::bImprimirClick);
  bLimpar = botao("Limpar", &TFrmPosPrinterConfig::bLimparClick);
  bTagsFormatacao = botao("Tags de Formatação de Caracter", &TFrmPosPrinterConfig::bTagsFormatacaoClick);
  bTagsAlinhamento = botao("Tags de Alinhamento", &TFrmPosPrinterConfig::bTagsAlinhamentoClick);
  bTagQRCode = botao("Tags de QRCode", &TFrmPosPrinterConfig::bTagQRCodeClick);
  bTagsCodBarras = botao("Tags de Codigo de Barras", &TFrmPosPrinterConfig::bTagsCodBarrasClick);
  bTagsTestInvalidas = botao("Teste de Tags Invalidas", &TFrmPosPrinterConfig::bTagsTestInvalidasClick);
  bTagsTestPageCod = botao("Teste de página de código", &TFrmPosPrinterConfig::bTagsTestPageCodClick);
  bImpLinhaALinha = botao("Teste Impressão Linha a Linha", &TFrmPosPrinterConfig::bImpLinhaALinhaClick);
  bTagLogo = botao("Tags de Logotipo", &TFrmPosPrinterConfig::bTagLogoClick);
  bTagsTestHelp = botao("Ajuda - Tags Validas", &TFrmPosPrinterConfig::bTagsTestHelpClick);
  bLeituraStatus = botao("Leitura de Status", &TFrmPosPrinterConfig::bLeituraStatusClick);
  bLeituraInfo = botao("Leitura de Informações", &TFrmPosPrinterConfig::bLeituraInfoClick);
  bAbrirGaveta = botao("Abrir Gaveta", &TFrmPosPrinterConfig::bAbrirGavetaClick);
  btConfiguraPorta = botao("Configura Porta", &TFrmPosPrinterConfig::btConfiguraPortaClick);
  btConfiguraPorta->hide();

  // Every log line of the printer goes to "Eventos Log" and on to its own log file.
  VUVePosPrinter1.OnGravarLog = [this](const QString& l, bool& tratado) {
    mLog->appendPlainText(l);
    tratado = false;
  };

  pgLog->setCurrentWidget(tsImprimir);
  CarregarOpcoesPOS();

  // The number fields and the code page reach the printer as soon as they change.
  auto ligar = [this](QSpinBox* s, auto aplicar) {
    connect(s, &QSpinBox::valueChanged, this, [this, aplicar](int v) { aplicar(VUVePosPrinter1, v); });
  };
  ligar(seColunas, [](dev::PosPrinter& p, int v) { p.ColunasFonteNormal = v; });
  ligar(seEspacos, [](dev::PosPrinter& p, int v) { p.EspacoEntreLinhas = v; });
  ligar(seBuffer, [](dev::PosPrinter& p, int v) { p.LinhasBuffer = v; });
  ligar(seLinhasPular, [](dev::PosPrinter& p, int v) { p.LinhasEntreCupons = v; });
  ligar(seBarrasLargura, [](dev::PosPrinter& p, int v) { p.ConfigBarras.LarguraLinha = v; });
  ligar(seBarrasAltura, [](dev::PosPrinter& p, int v) { p.ConfigBarras.Altura = v; });
  ligar(seQRCodeTipo, [](dev::PosPrinter& p, int v) { p.ConfigQRCode.Tipo = v; });
  ligar(seQRCodeLarguraModulo, [](dev::PosPrinter& p, int v) { p.ConfigQRCode.LarguraModulo = v; });
  ligar(seQRCodeErrorLevel, [](dev::PosPrinter& p, int v) { p.ConfigQRCode.ErrorLevel = v; });
  ligar(seLogoKC1, [](dev::PosPrinter& p, int v) { p.ConfigLogo.KeyCode1 = v; });
  ligar(seLogoKC2, [](dev::PosPrinter& p, int v) { p.ConfigLogo.KeyCode2 = v; });
  ligar(seLogoFatorX, [](dev::PosPrinter& p, int v) { p.ConfigLogo.FatorX = v; });
  ligar(seLogoFatorY, [](dev::PosPrinter& p, int v) { p.ConfigLogo.FatorY = v; });
  connect(cbxPagCodigo, &QComboBox::currentIndexChanged, this,
          [this](int i) { VUVePosPrinter1.PaginaDeCodigo = dev::PaginaCodigoPorIndice(i); });
}

TFrmPosPrinterConfig::~TFrmPosPrinterConfig() { VUVePosPrinter1.OnGravarLog = nullptr; }

// ---------------------------------------------------------------- load, apply, save

namespace {

// The spin boxes of the stored numbers, with their keys and defaults.
struct ChaveNumero {
  QSpinBox* TFrmPosPrinterConfig::*campo;
  const char* chave;
  int padrao;
};
const ChaveNumero kNumeros[] = {
    {&TFrmPosPrinterConfig::seEspacos, "ESPACOENTRELINHAS", 0},
    {&TFrmPosPrinterConfig::seBuffer, "LINHASBUFFER", 0},
    {&TFrmPosPrinterConfig::seLinhasPular, "LINHASPULAR", 5},
    {&TFrmPosPrinterConfig::seBarrasLargura, "LARGURA", 0},
    {&TFrmPosPrinterConfig::seBarrasAltura, "ALTURA", 0},
    {&TFrmPosPrinterConfig::seQRCodeTipo, "TIPO", 0},
    {&TFrmPosPrinterConfig::seQRCodeLarguraModulo, "LARGURAMODULO", 0},
    {&TFrmPosPrinterConfig::seQRCodeErrorLevel, "ERRORLEVEL", 0},
    {&TFrmPosPrinterConfig::seLogoKC1, "KC1", 0},
    {&TFrmPosPrinterConfig::seLogoKC2, "KC2", 0},
    {&TFrmPosPrinterConfig::seLogoFatorX, "FATORX", 0},
    {&TFrmPosPrinterConfig::seLogoFatorY, "FATORY", 0},
};
struct ChaveCaixa {
  QCheckBox* TFrmPosPrinterConfig::*campo;
  const char* chave;
  bool padrao;
};
const ChaveCaixa kCaixas[] = {
    {&TFrmPosPrinterConfig::cbControlePorta, "CONTROLEPORTA", false},
    {&TFrmPosPrinterConfig::cbTraduzirTags, "TRADUZIRTAGS", true},
    {&TFrmPosPrinterConfig::cbIgnorarTags, "IGNORARTAGS", false},
    {&TFrmPosPrinterConfig::cbHRI, "HRI", false},
    {&TFrmPosPrinterConfig::cbImp58, "IMP_58", false},
    {&TFrmPosPrinterConfig::cbCorteParcial, "CORTE_PARCIAL", false},
};

}  // namespace

void TFrmPosPrinterConfig::CarregarOpcoesPOS() {
  const ini::IniFile f(ArquivoImpressoras());
  const QString& s = nome_impressora;
  // QSpinBox brings each value into its range, as the fields do.
  for (const ChaveNumero& n : kNumeros)
    (this->*n.campo)->setValue(f.ReadInteger(s, QString::fromLatin1(n.chave), n.padrao));
  cbxPagCodigo->setCurrentIndex(std::clamp(f.ReadInteger(s, QStringLiteral("PAGINADECODIGO"), 0), 0, 6));
  edLog->setText(f.ReadString(s, QStringLiteral("ARQLOG"), QString()));
  for (const ChaveCaixa& c : kCaixas) (this->*c.campo)->setChecked(f.ReadBool(s, QString::fromLatin1(c.chave), c.padrao));
}

void TFrmPosPrinterConfig::AplicarOpcoesPOS() {
  dev::PosPrinter& p = VUVePosPrinter1;
  p.Modelo = Modelo >= 0 && Modelo <= 3 ? dev::ModeloPorIndice(Modelo) : dev::ppTexto;
  p.Porta = Porta;
  p.ArqLOG = edLog->text();
  p.ColunasFonteNormal = seColunas->value();
  p.EspacoEntreLinhas = seEspacos->value();
  p.PaginaDeCodigo = dev::PaginaCodigoPorIndice(cbxPagCodigo->currentIndex());
  p.LinhasBuffer = seBuffer->value();
  p.LinhasEntreCupons = seLinhasPular->value();
  p.TraduzirTags = cbTraduzirTags->isChecked();
  p.IgnorarTags = cbIgnorarTags->isChecked();
  p.ControlePorta = cbControlePorta->isChecked();
  p.ConfigBarras.LarguraLinha = seBarrasLargura->value();
  p.ConfigBarras.Altura = seBarrasAltura->value();
  p.ConfigBarras.MostrarCodigo = cbHRI->isChecked();
  p.ConfigQRCode.Tipo = seQRCodeTipo->value();
  p.ConfigQRCode.LarguraModulo = seQRCodeLarguraModulo->value();
  p.ConfigQRCode.ErrorLevel = seQRCodeErrorLevel->value();
  p.ConfigLogo.KeyCode1 = seLogoKC1->value();
  p.ConfigLogo.KeyCode2 = seLogoKC2->value();
  p.ConfigLogo.FatorX = seLogoFatorX->value();
  p.ConfigLogo.FatorY = seLogoFatorY->value();
  p.TipoCorte = cbCorteParcial->isChecked() ? dev::ctParcial : dev::ctTotal;
}

void TFrmPosPrinterConfig::GravarOpcoesPOS() {
  ini::IniFile f(ArquivoImpressoras());
  const QString& s = nome_impressora;
  for (const ChaveNumero& n : kNumeros) f.WriteInteger(s, QString::fromLatin1(n.chave), (this->*n.campo)->value());
  f.WriteInteger(s, QStringLiteral("PAGINADECODIGO"), cbxPagCodigo->currentIndex());
  f.WriteString(s, QStringLiteral("ARQLOG"), edLog->text());
  for (const ChaveCaixa& c : kCaixas) f.WriteBool(s, QString::fromLatin1(c.chave), (this->*c.campo)->isChecked());
  f.UpdateFile();
}

// ---------------------------------------------------------------- closing

void TFrmPosPrinterConfig::FormClose() { GravarOpcoesPOS(); }

void TFrmPosPrinterConfig::closeEvent(QCloseEvent* e) {
  if (!fechando_) {
    bool gravou = false;
    dbui::ExecutarAcao([&] {
      FormClose();
      gravou = true;
    });
    if (!gravou) {
      e->ignore();
      return;
    }
  }
  fechando_ = true;
  QDialog::closeEvent(e);  // may end a modal showing through done()
  fechando_ = false;
}

void TFrmPosPrinterConfig::done(int r) {
  if (!fechando_) {
    bool gravou = false;
    dbui::ExecutarAcao([&] {
      FormClose();
      gravou = true;
    });
    if (!gravou) return;
  }
  fechando_ = true;
  QDialog::done(r);
  fechando_ = false;
}

// ---------------------------------------------------------------- buttons

void TFrmPosPrinterConfig::bGravarClick() {
  AplicarOpcoesPOS();
  try {
    GravarOpcoesPOS();
  } catch (const std::exception& e) {
    ui::Mensagem(S("Erro ao ativar a porta da impressora, verifique a porta!!! Detalhe do erro:") + cupom::CRLF +
                     QString::fromUtf8(e.what()),
                 S("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
  }
  close();  // saves once more
}

void TFrmPosPrinterConfig::bImprimirClick() {
  AplicarOpcoesPOS();
  TravaImpressao trava;
  dev::PosPrinter& p = VUVePosPrinter1;
  if (p.Ativo()) p.Desativar();
  p.Ativar();
  try {
    p.Imprimir(TextoImpressora(mImp->toPlainText()), false, true, true, 1);
  } catch (...) {
    p.Desativar();
    throw;
  }
  p.Desativar();
}

void TFrmPosPrinterConfig::bLimparClick() { mImp->clear(); }

void TFrmPosPrinterConfig::acrescentar(const QStringList& linhas) {
  for (const QString& l : linhas) mImp->appendPlainText(l);
}

void TFrmPosPrinterConfig::bTagsFormatacaoClick() { acrescentar(PaginaTesteFontes(VUVePosPrinter1)); }

void TFrmPosPrinterConfig::bTagsAlinhamentoClick() {
  QStringList l{S("</zera>"), S("</linha_dupla>"), S("TEXTO NORMAL")};
  for (const char* titulo : {"</ae>ALINHADO A ESQUERDA", "</fn></ce>ALINHADO NO CENTRO", "</fn></ad>ALINHADO A DIREITA"})
    l << S(titulo) << S("1 2 3 TESTANDO") << S("<n>FONTE NEGRITO</N>") << S("<e>FONTE EXPANDIDA</e>")
      << S("<c>FONTE CONDENSADA</e>") << S("<in>FONTE INVERTIDA</in>") << S("<S>FONTE SUBLINHADA</s>")
      << S("<i>FONTE ITALICO</i>");
  l << S("</ae></fn>TEXTO NORMAL") << S("</corte_total>");
  acrescentar(l);
}

void TFrmPosPrinterConfig::bTagQRCodeClick() {
  acrescentar({S("</zera>"), S("</linha_dupla>"), S("<qrcode>") + kSite + S("</qrcode>"), S("</ce>"),
               S("<qrcode>") + kSite + S("/cardapio</qrcode>"), S("</ad>"),
               S("<qrcode>") + kSite + S("/contato</qrcode>"), S("</corte_total>")});
}

void TFrmPosPrinterConfig::bTagsCodBarrasClick() {
  static const char* const kCodigos[][2] = {
      {"EAN 8: 1234567", "<ean8>1234567</ean8>"},
      {"EAN13: 123456789012", "<ean13>123456789012</ean13>"},
      {"std25: 1234567890", "<std>1234567890</std>"},
      {"INT25: 1234567890", "<inter>1234567890</inter>"},
      {"CODE11: 1234567890", "<code11>1234567890</code11>"},
      {"CODE39: ABCDE12345", "<code39>ABCDE12345</code39>"},
      {"CODE93: ABC123abc", "<code93>ABC123abc</code93>"},
      {"CODE128: $-=+ABC123abc", "<code128>$-=+ABC123abc</code128>"},
      {"UPCA: 12345678901", "<upca>12345678901</upca>"},
      {"CODABAR: A123456789012345A", "<codabar>A123456789012345A</codabar>"},
      {"MSI: 1234567890", "<msi>1234567890</msi>"},
  };
  QStringList l{S("</zera>"), S("</ce>"), S("</linha_dupla>")};
  bool primeiro = true;
  for (const auto& c : kCodigos) {
    if (!primeiro) l << S("</Linha_Simples>");
    primeiro = false;
    l << S(c[0]) << S(c[1]);
  }
  l << S("</corte_total>");
  acrescentar(l);
}

void TFrmPosPrinterConfig::bTagsTestInvalidasClick() {
  acrescentar({S("</zera>"), S("<CE>*** TESTE DE TAGS INVÁLIDAS ***</CE>"),
               S("<ce> <>tags inválidas no texto\">\">><<</CE>"), S("<AD><da><ec></</A Direita</ad>"),
               S("</corte_total>")});
}

void TFrmPosPrinterConfig::bTagsTestPageCodClick() {
  acrescentar({S("</zera>"), S("</linha_dupla>"), S("ÁÉÍÓÚáéíóúçÇãõÃÕÊêÀà"), S("</corte_total>")});
}

void TFrmPosPrinterConfig::bImpLinhaALinhaClick() {
  for (const QString& l : PaginaTesteFontesLinhaALinha(VUVePosPrinter1)) VUVePosPrinter1.ImprimirLinha(TextoImpressora(l));
}

void TFrmPosPrinterConfig::bTagLogoClick() {
  const dev::TConfigLogo& g = VUVePosPrinter1.ConfigLogo;
  acrescentar({S("</zera>"), S("</ce>"),
               S("Logo: ") + QChar(g.KeyCode1) + QChar(g.KeyCode2) + S(" - FatorX: ") + QString::number(g.FatorX) +
                   S(" - FatorY: ") + QString::number(g.FatorY),
               S("</logo>"), S("</corte_total>")});
}

void TFrmPosPrinterConfig::bTagsTestHelpClick() { acrescentar(VUVePosPrinter1.ListaTags()); }

void TFrmPosPrinterConfig::bLeituraStatusClick() {
  mImp->appendPlainText(TextoStatusImpressora(VUVePosPrinter1.LerStatusImpressora(1)));
}

void TFrmPosPrinterConfig::bLeituraInfoClick() { mImp->appendPlainText(VUVePosPrinter1.LerInfoImpressora()); }

void TFrmPosPrinterConfig::bAbrirGavetaClick() { VUVePosPrinter1.AbrirGaveta(1); }

void TFrmPosPrinterConfig::btConfiguraPortaClick() {
  TfrConfiguraSerial d(this);
  d.Device.setParamsString(VUVePosPrinter1.Device.ParamsString());
  d.Porta = cbxPorta->currentText();
  if (ExibirModal(d) != QDialog::Accepted) return;
  cbxPorta->setCurrentText(d.Porta);
  VUVePosPrinter1.Device.setParamsString(d.Device.ParamsString());
}

// ---------------------------------------------------------------- serial dialog

TfrConfiguraSerial::TfrConfiguraSerial(QWidget* owner) : QDialog(owner) {
  setWindowTitle(S("Porta Serial"));
  setWindowFlag(Qt::Tool);
  auto* form = new QFormLayout(this);
  auto lista = [&](const char* rotulo, const QStringList& itens, bool editavel) {
    auto* c = new QComboBox(this);
    c->addItems(itens);
    c->setEditable(editavel);
    form->addRow(QString::fromUtf8(rotulo), c);
    return c;
  };
  QStringList portas;
  for (int i = 1; i <= 9; ++i) portas << S("COM") + QString::number(i);
  cmbPortaSerial = lista("&Porta Serial", portas, true);
  cmbBaudRate = lista("&Baud rate (Bits por Segundo)",
                      {S("110"), S("300"), S("600"), S("1200"), S("2400"), S("4800"), S("9600"), S("14400"), S("19200"),
                       S("38400"), S("56000"), S("57600"), S("115200")},
                      true);
  cmbDataBits = lista("&Data Bits (Bits de Dados)", {S("5"), S("6"), S("7"), S("8")}, false);
  cmbParity = lista("&Parity (Paridade)", {S("None"), S("Odd"), S("Even"), S("Mark"), S("Space")}, false);
  cmbStopBits = lista("&Stop Bits (Bits de Parada)", {S("1"), S("1,5"), S("2")}, false);
  cmbHandShaking = lista("&Handshaking (Controle de Fluxo)", {S("Nenhum"), S("XON/XOFF"), S("RTS/CTS"), S("DTR/DSR")}, false);
  chHard = new QCheckBox(S("HardFlow"), this);
  chSoft = new QCheckBox(S("SoftFlow"), this);
  form->addRow(chHard);
  form->addRow(chSoft);
  btOk = new QPushButton(S("&OK"), this);
  btCancelar = new QPushButton(S("Cancelar"), this);
  auto* b = new QHBoxLayout;
  b->addWidget(btOk);
  b->addWidget(btCancelar);
  form->addRow(b);
  connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });

  // Each change goes to the device at once.
  auto mudou = [this](QComboBox* c, auto aplicar) {
    connect(c, &QComboBox::currentTextChanged, this, [this, c, aplicar] {
      if (carregando_) return;
      aplicar(c);
    });
  };
  mudou(cmbPortaSerial, [this](QComboBox* c) { Porta = c->currentText(); });
  mudou(cmbBaudRate, [this](QComboBox* c) { Device.Baud = c->currentText().toInt(); });
  mudou(cmbDataBits, [this](QComboBox* c) { Device.DataBits = c->currentText().toInt(); });
  mudou(cmbParity, [this](QComboBox* c) { Device.Parity = "NOEMS"[std::clamp(c->currentIndex(), 0, 4)]; });
  mudou(cmbStopBits, [this](QComboBox* c) {
    static const double kStop[] = {1, 1.5, 2};
    Device.StopBits = kStop[std::clamp(c->currentIndex(), 0, 2)];
  });
  mudou(cmbHandShaking, [this](QComboBox* c) {
    Device.setHandShake(static_cast<dev::TParametrosSerial::THandshake>(std::clamp(c->currentIndex(), 0, 3)));
    AtualizarControlesFluxo();
  });
  connect(chHard, &QCheckBox::toggled, this, [this](bool on) {
    if (carregando_) return;
    Device.setHardFlow(on);
    AtualizarControlesFluxo();
  });
  connect(chSoft, &QCheckBox::toggled, this, [this](bool on) {
    if (carregando_) return;
    Device.setSoftFlow(on);
    AtualizarControlesFluxo();
  });
}

void TfrConfiguraSerial::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormShow();
  QDialog::showEvent(e);
}

void TfrConfiguraSerial::FormShow() {
  carregando_ = true;
  cmbPortaSerial->setCurrentText(Porta);
  cmbBaudRate->setCurrentText(QString::number(Device.Baud));
  cmbDataBits->setCurrentText(QString::number(Device.DataBits));
  cmbParity->setCurrentIndex(std::max<qsizetype>(0, QByteArrayLiteral("NOEMS").indexOf(Device.Parity)));
  cmbStopBits->setCurrentIndex(Device.StopBits >= 2 ? 2 : Device.StopBits > 1 ? 1 : 0);
  carregando_ = false;
  AtualizarControlesFluxo();
}

void TfrConfiguraSerial::AtualizarControlesFluxo() {
  const bool antes = carregando_;
  carregando_ = true;
  cmbHandShaking->setCurrentIndex(static_cast<int>(Device.HandShake));
  chHard->setChecked(Device.HardFlow);
  chSoft->setChecked(Device.SoftFlow);
  carregando_ = antes;
}
