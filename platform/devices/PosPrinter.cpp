// The POS printer component: settings, port handling, jobs, drawer, status.
#include "platform/devices/PosPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"

namespace dev {

namespace {

// Capacity (characters) of a QR code in alphanumeric mode with error level M, versions 1 to 40.
constexpr int kCapacidadeAlfaNumM[40] = {20,   38,   61,   90,   122,  154,  178,  221,  262,  311,
                                         366,  419,  483,  528,  600,  656,  734,  816,  909,  970,
                                         1035, 1134, 1248, 1326, 1451, 1542, 1637, 1732, 1839, 1994,
                                         2113, 2238, 2369, 2506, 2632, 2780, 2894, 3054, 3220, 3391};

// Bytes as a log line: printable ASCII as it is, everything else as [hex].
QString bytesLegiveis(const QByteArray& b, int maximo = 400) {
  QString s;
  // Only the first `maximo` bytes are written out, which keeps a job with an image from filling
  // the log; "..." marks the cut.
  const int n = std::min<int>(b.size(), maximo);
  for (int i = 0; i < n; ++i) {
    // Goes through unsigned char because a plain char may be signed: byte 0xE7 must give [E7], not
    // the hex digits of a negative number.
    const unsigned char c = static_cast<unsigned char>(b.at(i));
    if (c >= 0x20 && c < 0x7F) s += QChar(c);
    else s += QStringLiteral("[%1]").arg(c, 2, 16, QLatin1Char('0')).toUpper();
  }
  if (b.size() > maximo) s += QStringLiteral("...");
  return s;
}

}  // namespace

// Bit i takes nomes[i], so the array and the count of 14 must follow the bit order of TPosStatus.
// A status of 72 (8 + 64) gives "stSemPapel" and "stOffLine".
QStringList NomesStatus(int status) {
  static const char* nomes[] = {"stErro",        "stApenasEscrita", "stPoucoPapel", "stSemPapel",      "stGavetaAberta",
                                "stImprimindo",  "stOffLine",       "stTampaAberta", "stErroLeitura",  "stSlip",
                                "stMICR",        "stAguardandoSlip", "stTOF",        "stBOF"};
  QStringList out;
  for (int i = 0; i < 14; ++i)
    if (status & (1 << i)) out << QString::fromLatin1(nomes[i]);
  return out;
}

PosPrinter::PosPrinter() = default;
PosPrinter::~PosPrinter() { Desativar(); }

int PosPrinter::ColunasFonteExpandida() const { return ColunasExpandida(ColunasFonteNormal); }
int PosPrinter::ColunasFonteCondensada() const { return ColunasCondensada(ColunasFonteNormal); }
QStringList PosPrinter::TagsNaoSuportadas() const { return TagsNaoSuportadasModelo(Modelo); }
QStringList PosPrinter::ListaTags() const { return ListaTagsPos(); }

// Makes the port object; Ativar opens it. A factory set by setFabricaPorta wins over
// CriarPortaImpressora, and a null from the factory becomes a PosPrinterErro, so Ativar does not
// use an empty pointer.
std::unique_ptr<PortaImpressora> PosPrinter::novaPorta() const {
  if (Porta.trimmed().isEmpty()) throw PosPrinterErro(QStringLiteral("Porta da impressora não informada"));
  if (fabrica_) {
    auto p = fabrica_(Porta);
    if (!p) throw PosPrinterErro(QStringLiteral("Porta da impressora inválida: %1").arg(Porta));
    return p;
  }
  return CriarPortaImpressora(Porta, Device, TimeoutPorta);
}

// ativo_ is set only after the port has opened once, so a failed call leaves the printer inactive
// and without a port, and it can be called again. A call while already active does nothing.
void PosPrinter::Ativar() {
  if (ativo_) return;
  gravarLog(QStringLiteral("Ativar - Modelo: %1, Porta: %2").arg(NomeModelo(Modelo), Porta));
  try {
    porta_ = novaPorta();
    porta_->abrir();
    // With port control the port is opened for each command; this first
    // opening only shows that it can be.
    if (ControlePorta) porta_->fechar();
  } catch (const PosPrinterErro& e) {
    gravarLog(QStringLiteral("Erro ao ativar: %1").arg(e.message()));
    // porta_ is still null here when novaPorta itself raised the error.
    if (porta_) porta_->fechar();
    porta_.reset();
    throw;
  }
  ativo_ = true;
}

// Also run by the destructor, and harmless when Ativar was never called: it closes what exists and
// logs only if the printer was active.
void PosPrinter::Desativar() {
  if (porta_) {
    porta_->fechar();
    porta_.reset();
  }
  if (ativo_) gravarLog(QStringLiteral("Desativar"));
  ativo_ = false;
}

// The first step of each command that talks to the printer. It opens the port again when it is
// closed, which is its state between commands with ControlePorta and after a failed enviar.
void PosPrinter::abrirPorta() {
  if (!ativo_ || !porta_) throw PosPrinterErro(QStringLiteral("A impressora não está ativa"));
  if (!porta_->aberta()) porta_->abrir();
}

void PosPrinter::enviar(const QByteArray& bytes) {
  abrirPorta();
  try {
    gravarLog(QStringLiteral("Enviando %1 bytes: %2").arg(bytes.size()).arg(bytesLegiveis(bytes)));
    if (LinhasBuffer > 0) {
      // LinhasBuffer lines per write.
      int inicio = 0, linhas = 0;
      for (int i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\n') continue;
        // With LinhasBuffer = 2, a job of five lines goes out in writes of 2, 2 and 1 lines. Lines
        // are counted by their LF byte, which stays at the end of its group.
        if (++linhas == LinhasBuffer) {
          porta_->escrever(bytes.mid(inicio, i + 1 - inicio));
          inicio = i + 1;
          linhas = 0;
        }
      }
      // What is left after the last full group, including text that has no line break at its end.
      if (inicio < bytes.size()) porta_->escrever(bytes.mid(inicio));
    } else {
      porta_->escrever(bytes);
    }
    porta_->concluir();
  } catch (const PosPrinterErro& e) {
    // The job did not go through: close the port, the next command opens it again.
    gravarLog(QStringLiteral("Erro ao enviar: %1").arg(e.message()));
    porta_->fechar();
    throw;
  }
  if (ControlePorta) porta_->fechar();
}

QByteArray PosPrinter::ComandoInicializacao() const {
  TOpcoesTraducao o;
  o.modelo = Modelo;
  o.pagina = PaginaDeCodigo;
  o.espacoEntreLinhas = EspacoEntreLinhas;
  return dev::ComandoInicializacao(o);
}

QByteArray PosPrinter::TraduzirTexto(const QString& texto, bool decodificarTags, bool codificarPagina) const {
  TOpcoesTraducao o;
  o.modelo = Modelo;
  o.pagina = PaginaDeCodigo;
  o.codificarPagina = codificarPagina;
  o.colunas = ColunasFonteNormal;
  o.linhasEntreCupons = LinhasEntreCupons;
  o.cortaPapel = CortaPapel;
  o.tipoCorte = TipoCorte;
  o.espacoEntreLinhas = EspacoEntreLinhas;
  o.barras = ConfigBarras;
  o.qrcode = ConfigQRCode;
  o.logo = ConfigLogo;
  // IgnorarTags wins over the other switches. After it, either TraduzirTags or the caller's
  // argument being off is enough to drop the tags.
  TModoTags modo = TModoTags::Traduzir;
  if (IgnorarTags) modo = TModoTags::Literal;
  else if (!TraduzirTags || !decodificarTags) modo = TModoTags::Remover;
  return TraduzirTagsPos(texto, o, modo);
}

void PosPrinter::Imprimir(const QString& AString, bool PulaLinha, bool DecodificarTags, bool CodificarPagina,
                          int Copias) {
  // Buffer and AString become one text, so an attribute opened in a Buffer line still holds in
  // AString. Lines "A" and "B" with the text "C" give "A", "B" and "C" on three lines.
  QString texto = Buffer.isEmpty() ? AString : Buffer.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + AString;
  // Emptied before sending, so these lines do not come back in the next job, even when enviar
  // raises or Copias is 0.
  Buffer.clear();
  if (PulaLinha) texto += QStringLiteral("\r\n");
  TOpcoesTraducao o;
  o.modelo = Modelo;
  o.pagina = PaginaDeCodigo;
  o.codificarPagina = CodificarPagina;
  o.espacoEntreLinhas = EspacoEntreLinhas;
  // The initialisation is part of the job, so each copy starts from a reset printer, whatever the
  // copy before left switched on.
  const QByteArray job = dev::ComandoInicializacao(o) + TraduzirTexto(texto, DecodificarTags, CodificarPagina);
  // Each copy is a send of its own; with ControlePorta the port is opened and closed once per
  // copy. An error ends the loop and the remaining copies are not sent.
  for (int i = 0; i < Copias; ++i) enviar(job);
}

void PosPrinter::ImprimirLinha(const QString& AString) { Imprimir(AString, true, true, true, 1); }

void PosPrinter::AbrirGaveta(int gaveta, int tempoON, int tempoOFF) {
  const QByteArray cmd = ComandoGaveta(Modelo, gaveta, tempoON, tempoOFF);
  if (cmd.isEmpty()) {
    gravarLog(QStringLiteral("AbrirGaveta: o modelo %1 não tem gaveta").arg(NomeModelo(Modelo)));
    abrirPorta();  // still reports an inactive printer
    if (ControlePorta) porta_->fechar();
    return;
  }
  enviar(cmd);
}

// Sends the cut alone. Unlike the "</corte>" tag it feeds no LinhasEntreCupons lines first. A
// model without a cut command gets nothing.
void PosPrinter::CortarPapel(bool parcial) {
  const QByteArray cmd = ComandoCorte(Modelo, parcial);
  if (!cmd.isEmpty()) enviar(cmd);
}

// Sends up to three DLE EOT queries, each answered by one byte, and gathers the answers into one
// set of flags. The port is opened before the model is checked, so an inactive printer raises an
// error for the text model too.
int PosPrinter::LerStatusImpressora(int tentativas) {
  abrirPorta();
  if (!ModeloEscPos(Modelo) || !porta_->podeLer()) {
    if (ControlePorta) porta_->fechar();
    return stApenasEscrita;
  }
  int status = 0;
  QByteArray r1, r2, r4;
  // Only the first query is repeated, and it is sent at least once even when `tentativas` is 0 or
  // negative.
  for (int t = 0; t < std::max(1, tentativas) && r1.isEmpty(); ++t) {
    porta_->escrever(QByteArray("\x10\x04\x01", 3));
    r1 = porta_->ler(1, TimeoutPorta);
  }
  // A printer that is silent here is not asked the other two questions, which would each wait for
  // TimeoutPorta again.
  if (r1.isEmpty()) {
    if (ControlePorta) porta_->fechar();
    return stErroLeitura;
  }
  porta_->escrever(QByteArray("\x10\x04\x02", 3));
  r2 = porta_->ler(1, TimeoutPorta);
  porta_->escrever(QByteArray("\x10\x04\x04", 3));
  r4 = porta_->ler(1, TimeoutPorta);
  const unsigned char b1 = static_cast<unsigned char>(r1.at(0));
  // An answer of 0x1A has bit 0x08 set and gives stOffLine; 0x12 has neither bit and adds no flag.
  if (b1 & 0x04) status |= stGavetaAberta;
  if (b1 & 0x08) status |= stOffLine;
  if (!r2.isEmpty()) {
    const unsigned char b2 = static_cast<unsigned char>(r2.at(0));
    if (b2 & 0x04) status |= stTampaAberta;
    if (b2 & 0x40) status |= stErro;
  } else {
    // A missing second or third answer adds stErroLeitura and keeps the flags already found.
    status |= stErroLeitura;
  }
  if (!r4.isEmpty()) {
    const unsigned char b4 = static_cast<unsigned char>(r4.at(0));
    // Either of the two bits in each mask is enough to set the flag.
    if (b4 & 0x0C) status |= stPoucoPapel;
    if (b4 & 0x60) status |= stSemPapel;
  } else {
    status |= stErroLeitura;
  }
  if (ControlePorta) porta_->fechar();
  return status;
}

QString PosPrinter::LerInfoImpressora() {
  abrirPorta();
  if (!ModeloEscPos(Modelo) || !porta_->podeLer()) {
    if (ControlePorta) porta_->fechar();
    return QStringLiteral("A porta %1 não permite leitura").arg(Porta);
  }
  // GS I n answers "_" + text + NUL for 65 (firmware), 66 (manufacturer), 67 (model).
  auto perguntar = [&](int n) {
    porta_->escrever(QByteArray("\x1D\x49", 2) + QByteArray(1, static_cast<char>(n)));
    QByteArray r;
    // The length of an answer is not known beforehand, so it is read byte by byte until NUL, a
    // read that gives nothing, or 80 bytes.
    while (r.size() < 80) {
      const QByteArray b = porta_->ler(1, TimeoutPorta);
      if (b.isEmpty() || b.at(0) == '\0') break;
      r += b;
    }
    if (r.startsWith('_')) r = r.mid(1);
    return txt::FromCp1252(r).trimmed();
  };
  // Each answer is read before the next question is sent, so the three texts cannot mix.
  const QString fabricante = perguntar(66);
  const QString modelo = perguntar(67);
  const QString firmware = perguntar(65);
  if (ControlePorta) porta_->fechar();
  return QStringLiteral("Fabricante: %1\r\nModelo: %2\r\nFirmware: %3").arg(fabricante, modelo, firmware);
}

// Three lines give 90 dots with the assumed spacing of 30, or 72 with EspacoEntreLinhas = 24. A
// negative count gives 0.
int PosPrinter::CalcularAlturaTexto(int linhas) const {
  return std::max(0, linhas) * (EspacoEntreLinhas > 0 ? EspacoEntreLinhas : 30);
}

int PosPrinter::CalcularAlturaQRCodeAlfaNumM(const QString& dados) const {
  int versao = 40;
  // Takes the smallest version that holds the text: 100 characters pass 90 but fit in 122, so
  // version 5, and (17 + 4 * 5) * 4 = 148 dots with modules of 4. Text longer than the last entry
  // keeps version 40.
  for (int v = 0; v < 40; ++v) {
    if (dados.size() <= kCapacidadeAlfaNumM[v]) {
      versao = v + 1;
      break;
    }
  }
  // The same default and limits as qrcode() in the tag translator, so that the height matches what
  // is printed. A "<qrcode_largura>" in the text is not seen here.
  const int modulo = ConfigQRCode.LarguraModulo > 0 ? std::clamp(ConfigQRCode.LarguraModulo, 1, 16) : 4;
  return (17 + 4 * versao) * modulo;
}

QString PosPrinter::ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura,
                                               int ADirecao) const {
  // Height comes before width in the tag; the translator's regiao() reads the numbers in this
  // order.
  return QStringLiteral("<mp_regiao>%1,%2,%3,%4,%5</mp_regiao>")
      .arg(AEsquerda)
      .arg(ATopo)
      .arg(AAltura)
      .arg(ALargura)
      .arg(ADirecao);
}

void PosPrinter::gravarLog(const QString& texto) {
  const QString linha =
      app::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss:zzz")) + QStringLiteral(" - ") + texto;
  bool tratado = false;
  // The handler is called even when ArqLOG is empty, so a program can log without a file.
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.trimmed().isEmpty()) return;
  QString caminho = ArqLOG.trimmed();
  if (!QDir::isAbsolutePath(caminho)) caminho = app::resolve(caminho);
  QFile f(caminho);
  // The file is opened for each line and closed when `f` goes out of scope, so nothing stays open
  // between commands.
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(txt::ToCp1252(linha) + "\r\n");
  // A log that cannot be written is not the printer's failure.
}

}  // namespace dev
