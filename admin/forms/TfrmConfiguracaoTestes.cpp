// The settings screen's device and fiscal tests and its data tools. The tests
// use the values typed on the screen and store nothing; the tools work at
// once, whatever the confirm of the screen.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <cmath>

#include "admin/forms/ControlesConfiguracao.h"
#include "admin/forms/TfrmConfiguracao.h"
#include "fiscal/dfe/LojaCertificados.h"
#include "fiscal/dfe/ConfiguracaoSSL.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/ServicoSistema.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"

TfrmConfiguracao::~TfrmConfiguracao() = default;

// Creates the scale, the SSL configuration and the SAT component that the handlers below use
// without a null test, so it has to run before one of them can be clicked.
void TfrmConfiguracao::montarTestes() {
  VUVeBAL1 = std::make_unique<dev::Balanca>();
  // The weight reaches the screen through this callback; btBalancaLerPesoClick calls LePeso and
  // looks at no return value.
  VUVeBAL1->OnLePeso = [this](double peso, const QByteArray& resposta) { VUVeBAL1LePeso(peso, resposta); };
  QWidget* pagina = Pagina(QStringLiteral("Periféricos/Balança"));
  lbBalancaPeso = new QLabel(pagina);
  lbBalancaPeso->setObjectName(QStringLiteral("lbBalancaPeso"));
  lbBalancaResposta = new QLabel(pagina);
  lbBalancaResposta->setObjectName(QStringLiteral("lbBalancaResposta"));
  lbBalancaResposta->setWordWrap(true);
  mmBalanca = new QPlainTextEdit(pagina);
  mmBalanca->setObjectName(QStringLiteral("mmBalanca"));
  mmBalanca->setReadOnly(true);
  mmBalanca->setMaximumHeight(60);
  adicionar(QStringLiteral("Periféricos/Balança"), QStringLiteral("Configurações"), QStringLiteral("Peso"), lbBalancaPeso);
  adicionar(QStringLiteral("Periféricos/Balança"), QStringLiteral("Configurações"), QStringLiteral("Resposta"),
            lbBalancaResposta);
  adicionar(QStringLiteral("Periféricos/Balança"), QStringLiteral("Configurações"), QString(), mmBalanca);

  // The fiscal component as it comes: the custom library set, no crypto
  // library, the Indy HTTP library, no XML signature library.
  SSLNFe = std::make_unique<dfe::TConfiguracaoSSL>();
  SSLNFe->setSSLCryptLib(dfe::cryNone);
  SSLNFe->setSSLHttpLib(dfe::httpIndy);
  SSLNFe->setSSLXmlSignLib(dfe::xsNone);

  VUVeSAT1 = std::make_unique<vvnSAT::TVUVeSAT>();
}

// ---------------------------------------------------------------- drawer

void TfrmConfiguracao::btTestarGavetaClick() {
  // The main form's printer, under the print lock: no ticket may be set up on
  // it meanwhile. The main form sets it up again before its next print.
  TravaImpressao trava;
  // A reference to the program's shared printer object, not a copy: the model and port set below
  // stay on it after the test.
  dev::PosPrinter& impressora = PosPrinterPrincipal();
  // An active printer is closed before its model and port are changed, so that the test opens the
  // port chosen on the screen.
  if (impressora.Ativo()) impressora.Desativar();
  // currentIndex is -1 when nothing is chosen; max turns that into 0, the first model, before the
  // cast to the enum.
  impressora.Modelo = static_cast<dev::TPosPrinterModelo>(
      std::max(0, ControleDe<QComboBox>(QStringLiteral("CBMODELOIMPGAVETA"))->currentIndex()));
  impressora.Porta = cbPortaImpGaveta->currentText();
  impressora.Ativar();
  // A failure while opening the drawer still closes the printer before the error goes on.
  // Otherwise the shared printer would stay active with the test's settings.
  try {
    impressora.AbrirGaveta(1);
  } catch (...) {
    impressora.Desativar();
    throw;
  }
  impressora.Desativar();
}

// ---------------------------------------------------------------- scale

void TfrmConfiguracao::btBalancaLerPesoClick() {
  // Blocks a second click during the reading. Configuration and reading errors are caught below
  // and shown, and the button is enabled again after that.
  btBalancaLerPeso->setEnabled(false);
  try {
    if (VUVeBAL1->Ativo()) VUVeBAL1->Desativar();
    auto indice = [this](const char* chave) { return ControleDe<QComboBox>(QLatin1String(chave))->currentIndex(); };
    // Converts a typed number or throws an error naming its field, so "96x0" as the speed reports
    // "'96x0' não é um valor inteiro válido (Baud rate)". The outer catch shows it, and the scale
    // is not activated.
    auto inteiro = [](const QString& texto, const char* nome) {
      int v = 0;
      if (!txt::TryStrToInt(texto, v))
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(texto, QLatin1String(nome)).toStdString());
      return v;
    };
    dev::ConfiguracaoBalanca c;
    c.Modelo = indice("CBBALANCAMODELO");
    c.HandShake = indice("CBBALANCAHANDSHAKING");
    c.Parity = indice("CBBALANCAPARITY");
    c.StopBits = indice("CBBALANCASTOPBITS");
    c.DataBits = inteiro(cbBalancaDataBits->currentText(), "Data Bits");
    c.Baud = inteiro(cbBalancaBaud->currentText(), "Baud rate");
    c.Porta = cbBalancaPortaSerial->currentText();
    // Settings and log file are handed over before Ativar, while the scale is inactive; the
    // deactivation at the top makes sure of that when an earlier reading left it active.
    VUVeBAL1->Configurar(c);
    VUVeBAL1->ArqLog = dev::ArquivoLogBalanca(app::agora().date());
    // "TimeOut" is a whole number by its editor; 0 reads with the scale's 2000 ms.
    const auto* espera = ControleDe<QSpinBox>(QStringLiteral("EDBALANCATIMEOUT"));
    const int timeout = espera ? espera->value() : 2000;
    VUVeBAL1->Ativar();
    // The inner try exists to close the scale when the reading fails; the error is thrown on so
    // that the outer catch can report it.
    try {
      VUVeBAL1->LePeso(timeout);
    } catch (...) {
      VUVeBAL1->Desativar();
      throw;
    }
    VUVeBAL1->Desativar();
  } catch (const std::exception& e) {
    ui::Mensagem(QStringLiteral("Erro ao executar o teste, verifique as configurações! Detalhes do erro:\n") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
  }
  btBalancaLerPeso->setEnabled(true);
}

// Called by the scale with a reading. It shows the weight, the raw answer and a status text; for a
// weight that is not positive the status comes from the code kept in UltimoPesoLido.
void TfrmConfiguracao::VUVeBAL1LePeso(double peso, const QByteArray& resposta) {
  lbBalancaPeso->setText(txt::FormatFloat(QStringLiteral("##0.000"), peso));
  QString bruta;
  for (const char ch : resposta) {
    // Through unsigned char the codes stay between 0 and 255: byte E9 prints as #233, where a
    // signed char would give #-23.
    const unsigned char c = static_cast<unsigned char>(ch);
    // Visible characters are printed as they are, and control bytes, quotes and bytes above "~" as
    // # and their decimal code. The bytes 02 30 31 03 come out as "#2 0 1 #3", which makes framing
    // bytes readable when a protocol does not match.
    const bool visivel = c >= ' ' && c <= '~' && c != '"' && c != '\'' && c != '`';
    bruta += visivel ? QString(QLatin1Char(char(c))) : QStringLiteral("#%1").arg(int(c));
    bruta += QLatin1Char(' ');
  }
  lbBalancaResposta->setText(bruta);
  if (peso > 0) {
    mmBalanca->setPlainText(QStringLiteral("Leitura OK !"));
    return;
  }
  // The last weight doubles as a status code here; trunc drops the fraction towards zero, so -0.4
  // counts as 0. A code not listed leaves the previous text in the box.
  switch (static_cast<int>(std::trunc(VUVeBAL1->UltimoPesoLido()))) {
    case -10: mmBalanca->setPlainText(QStringLiteral("Sobrepeso !")); break;
    case -2: mmBalanca->setPlainText(QStringLiteral("Peso Negativo !")); break;
    case -1: mmBalanca->setPlainText(QStringLiteral("Peso Instavel ! \nTente Nova Leitura")); break;
    case 0: mmBalanca->setPlainText(QStringLiteral("TimeOut !\nColoque o produto sobre a Balança!")); break;
    default: break;
  }
}

// ---------------------------------------------------------------- certificate

void TfrmConfiguracao::AtualizaCombosSSL() {
  // The combo positions are the enum values themselves, so the items must keep the order of the
  // enums. The boxes are set from the component, which makes them show what it really holds and
  // not what was clicked.
  ControleDe<QComboBox>(QStringLiteral("CBNFCETIPOEMISSAOSSLLIB"))->setCurrentIndex(SSLNFe->SSLLib());
  ControleDe<QComboBox>(QStringLiteral("CBNFCECRYPTLIB"))->setCurrentIndex(SSLNFe->SSLCryptLib());
  ControleDe<QComboBox>(QStringLiteral("CBNFCEHTTPLIB"))->setCurrentIndex(SSLNFe->SSLHttpLib());
  ControleDe<QComboBox>(QStringLiteral("CBNFCEXMLSIGNLIB"))->setCurrentIndex(SSLNFe->SSLXmlSignLib());
}

// Passes the chosen library set to the component and then redraws the four boxes from it, since
// the other three have to agree with what the component now holds.
void TfrmConfiguracao::cbNFCeTipoEmissaoSSLLibChange() {
  const int indice = ControleDe<QComboBox>(QStringLiteral("CBNFCETIPOEMISSAOSSLLIB"))->currentIndex();
  try {
    if (indice >= 0) SSLNFe->setSSLLib(static_cast<dfe::TSSLLib>(indice));
  } catch (...) {
    // When the component refuses the choice, the boxes go back to its current values before the
    // error is passed on.
    AtualizaCombosSSL();
    throw;
  }
  AtualizaCombosSSL();
}

void TfrmConfiguracao::btNFCeSelecionarCertificadoClick() {
  // Applies the library set shown on the screen before a certificate is picked; an error there
  // stops the handler and the picker does not open.
  cbNFCeTipoEmissaoSSLLibChange();
  // The picker lists the store of LojaCertificadosConfigurada; on its
  // confirmation (Tag 1) its property "NumeroSerie" holds the first column of
  // the chosen row.
  auto picker = CriarFormulario(QStringLiteral("TfrmNFeSelecionarCertificado"), this);
  ExibirModal(*picker);
  // The picker is created by class name, so its result is read through properties and not through
  // members. Closing it without confirming keeps the serial number already typed.
  if (picker->property("Tag").toInt() == 1)
    edNFCeNumSerieCertificado->setText(picker->property("NumeroSerie").toString());
}

// Builds a new store at each call, so the password is the one in the edit at that moment, saved or
// not.
std::unique_ptr<dfe::TLojaCertificados> TfrmConfiguracao::LojaCertificados() const {
  // The certificate folder and the A3 token; the typed password is the token's PIN.
  return std::make_unique<dfe::TLojaCertificadosEstacao>(edNFCeSenhaCertificado->text().toUtf8());
}

// Common start of the certificate buttons that show one piece of data: trims the serial number,
// keeps it in NumeroSerieNFe and passes it to the given function. With an empty number it returns
// without a message.
void TfrmConfiguracao::lerCertificado(const std::function<void(const QString&)>& mostrar) {
  const QString serie = edNFCeNumSerieCertificado->text().trimmed();
  if (serie.isEmpty()) return;
  NumeroSerieNFe = serie;
  mostrar(serie);
}

void TfrmConfiguracao::btNFCeCNPJCertificadoClick() {
  lerCertificado([this](const QString& serie) {
    // The temporary store lives until the end of this statement, so it still exists while the
    // certificate is loaded and its CNPJ is read.
    frmmenu().MostrarMensagem(LojaCertificados()->Carregar(serie)->CertCNPJ());
  });
}

void TfrmConfiguracao::btNFCeDataValidadeCertificadoClick() {
  lerCertificado([this](const QString& serie) {
    frmmenu().MostrarMensagem(LojaCertificados()->Carregar(serie)->CertDataVenc().Data().toString(QStringLiteral("dd/MM/yyyy")));
  });
}

void TfrmConfiguracao::btNFCeNumSerieCertificadoClick() {
  lerCertificado([this](const QString& serie) {
    frmmenu().MostrarMensagem(LojaCertificados()->Carregar(serie)->CertNumeroSerie());
  });
}

void TfrmConfiguracao::btNFCeSubjectNameCertificadoClick() {
  lerCertificado([this](const QString& serie) {
    // Held in a variable because two values are read from it; the certificate is loaded once for
    // both.
    const auto ssl = LojaCertificados()->Carregar(serie);
    frmmenu().MostrarMensagem(ssl->CertSubjectName() + QStringLiteral("\n\nRazão Social: ") + ssl->CertRazaoSocial());
  });
}

void TfrmConfiguracao::btNFCeSha256CertificadoClick() {
  NumeroSerieNFe = edNFCeNumSerieCertificado->text().trimmed();
  const bool assinar = ControleDe<QCheckBox>(QStringLiteral("CKNFCEASSINAR"))->isChecked();
  // The hash is taken over CP-1252 bytes, so the encoding is part of the result: "ç" is the single
  // byte E7 here but C3 A7 in UTF-8, and the two give different hashes.
  const QByteArray texto = txt::ToCp1252(ControleDe<QLineEdit>(QStringLiteral("EDNFCESHA256"))->text());
  auto cert = LojaCertificados()->Carregar(NumeroSerieNFe);
  // The check box decides whether CalcHash is asked to sign as well. The result is base64, which
  // is plain ASCII, so reading it as Latin-1 loses nothing.
  frmmenu().MostrarMensagem(QString::fromLatin1(cert->CalcHash(texto, dfe::dgstSHA256, dfe::outBase64, assinar)));
}

// ---------------------------------------------------------------- SAT

void TfrmConfiguracao::InformaCodigoAtivacaoSAT(QByteArray& chave) const {
  // Runs when the SAT component asks for the code, not when the callback is set, so it gives what
  // the edit holds at that time.
  chave = txt::ToCp1252(ControleDe<QLineEdit>(QStringLiteral("EDSATCODATIVACAO"))->text());
}

void TfrmConfiguracao::InformaAssinaturaSAT(QByteArray& chave) const {
  chave = txt::ToCp1252(ControleDe<QLineEdit>(QStringLiteral("EDASSSWH"))->text());
}

// Prepares the SAT component from the start for a test. Device values come from the screen, the
// folders from the stored SAT settings and the issuer's data from the database, so unsaved device
// values can be tried while the issuer must already be saved.
void TfrmConfiguracao::ConfiguraSAT() {
  vvnSAT::CarregarConfiguracaoSAT();
  const vvnSAT::ConfiguracaoSATProcesso& processo = vvnSAT::ConfiguracaoSAT();
  vvnSAT::TVUVeSAT& sat = *VUVeSAT1;
  // The component is shut down and its settings are emptied before new ones go in, so values of an
  // earlier test or of another model do not carry over.
  sat.DesInicializar();
  sat.setNomeDLL(QString());
  sat.Config.Clear();
  sat.ConfigArquivos.Clear();
  sat.CFe.Clear();

  sat.Config.ide_tpAmb = dfe::taProducao;
  sat.setModelo(static_cast<vvnSAT::TVUVeSATModelo>(
      std::max(0, ControleDe<QComboBox>(QStringLiteral("SATMFE_MODELO"))->currentIndex())));
  sat.setNomeDLL(ControleDe<QLineEdit>(QStringLiteral("EDCAMINHODLLSAT"))->text());
  sat.Config.ide_CNPJ = ControleDe<QLineEdit>(QStringLiteral("EDSWHCNPJ"))->text();
  sat.Config.ide_numeroCaixa = 1;
  sat.Config.emit_CNPJ = BuscarCnpjEmpresa();
  sat.Config.emit_IE = BuscarInscricaoEstadualEmpresa();
  sat.Config.emit_IM = BuscarInscricaoMunicipalEmpresa();
  QString regime;
  // The cast to text lets the code be read as a string, the form StrToRegTrib takes.
  BuscarTexto(conexao(), regime, QStringLiteral("select crt_codigo::text from empresas where emp_001 = 1"));
  bool ok = false;
  sat.Config.emit_cRegTrib = dfe::StrToRegTrib(ok, regime);
  sat.Config.PaginaDeCodigo = 0;
  sat.Config.setEhUTF8(true);
  sat.Config.infCFe_versaoDadosEnt = vvnSAT::VersaoLayoutSAT(edSATVersaoLayout->text());

  sat.ConfigArquivos.SalvarCFe = true;
  sat.ConfigArquivos.SalvarCFeCanc = true;
  sat.ConfigArquivos.SepararPorCNPJ = false;
  sat.ConfigArquivos.setPastaCFeCancelamento(processo.PastaCancelamentoSAT);
  sat.ConfigArquivos.setPastaCFeVenda(processo.PastaVendaSAT);
  sat.ConfigArquivos.setSepararPorMes(true);

  // The activation code and the signature are supplied on request through these callbacks, which
  // must be in place before Inicializar below.
  sat.OnGetcodigoDeAtivacao = [this](QByteArray& c) { InformaCodigoAtivacaoSAT(c); };
  sat.OnGetsignAC = [this](QByteArray& c) { InformaAssinaturaSAT(c); };

  sat.Inicializar();
  sat.InicializaCFe();
  // Set after InicializaCFe, because the CFe was cleared at the top of this method and is prepared
  // again by that call.
  sat.CFe.IdentarXML = true;
  sat.CFe.TamanhoIdentacao = 3;
}

void TfrmConfiguracao::btnInicializarSATClick() {
  ConfiguraSAT();
  VUVeSAT1->setInicializado(!VUVeSAT1->Inicializado());
  // The caption is taken from the state read back from the component and names the next action:
  // "DesInicializar" while it is initialised.
  btnInicializarSAT->setText(VUVeSAT1->Inicializado() ? QStringLiteral("DesInicializar") : QStringLiteral("Inicializar"));
}

void TfrmConfiguracao::btnConsultarSATClick() {
  // Configures the component again before the query, so the answer belongs to the values now on
  // the screen and does not depend on the other SAT button having been used.
  ConfiguraSAT();
  VUVeSAT1->ConsultarSAT();
  frmmenu().MostrarMensagem(VUVeSAT1->Resposta.mensagemRetorno);
}

void TfrmConfiguracao::btnExtrairLogClick() { ui::Informacao(QStringLiteral("Função não disponível nesta versão.")); }

// ---------------------------------------------------------------- exports

std::shared_ptr<db::Query> TfrmConfiguracao::ConsultaProdutosExportacao() {
  // Every product of every company whose name is not null, with its category,
  // unit, stock in its own sector, price, situation, production sector and visibility.
  return AbrirConsulta(
      conexao(),
      QStringLiteral(
          "select m.mat_001, m.emp_001, m.mat_004, m.mat_003, m.cat_001 as PK_CATEGORIA, c.cat_002 as categoria,"
          " concat(u.uni_003, ' - ', u.uni_002) as unidade, coalesce(stm.quantidade, 0) as estoque, m.mat_008, m.ncm,"
          " m.sit_001 as id_situacao, fn_situacoes(m.sit_001) as status,"
          " case m.mat_021 when 1 then 'BALCÃO' when 2 then 'COZINHA' when 3 then 'BAR' when 4 then 'ESPETOS'"
          "  when 5 then 'OUTROS' else 'NENHUM' end as Setor,"
          " case when m.fracionado = true then 'INVISIVEL' else 'VISIVEL' end as VISIVEL"
          " from materiais m"
          " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
          " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
          " left join setor_estoque se on se.id_setor = m.id_setor and se.id_empresa = m.emp_001"
          " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_setor = m.id_setor"
          "  and stm.id_empresa = m.emp_001"
          " where (remove_acentos(m.mat_003) like :NOME or m.mat_001 = :COD or m.mat_004 = :BARRAS)"
          " order by m.mat_003, m.emp_001, m.mat_001"),
      ArrayDeVariant(QStringLiteral("%"), 0, QStringLiteral("0")));
}

// The LEFT JOINs keep a package line whose product or package record is missing, with those
// columns null. ExportaPacotesCSV reads the aliases PkCategoria and NomePacote, so renaming them
// here breaks the export.
std::shared_ptr<db::Query> TfrmConfiguracao::ConsultaPacotes() {
  return AbrirConsulta(conexao(),
                       QStringLiteral("select p.*, m.mat_003, m.mat_004, m.mat_002, m.cat_001 as PkCategoria,"
                                      " pc.descricao as NomePacote from pacote_produtos p"
                                      " left outer join materiais m on m.mat_001 = p.id_produto"
                                      " left outer join pacote pc on pc.id = p.id_pacote order by p.id_pacote"),
                       {});
}

namespace {
// QString::number ignores the system's locale and writes a point: 12.5 becomes "12.50" on each
// machine. A null price becomes "0.00".
QString preco(const db::Field& f) { return QString::number(f.IsNull() ? 0.0 : f.AsFloat(), 'f', 2); }
}  // namespace

// Writes the list as semicolon-separated text, with the caller's function turning the current row
// into its cells. It returns false when there is nothing to export or the user declines, and
// throws when the file cannot be written.
bool TfrmConfiguracao::exportarCSV(db::Query& lista, const QString& arquivo, const QString& cabecalho,
                                   const std::function<QStringList(db::Query&)>& linha) {
  // The empty test comes first, so an empty list ends here without a question.
  if (lista.IsEmpty() || !Pergunta(QStringLiteral("Deseja exportar os dados?"))) return false;
  // The whole file is written aside and put in place at the end: a failing
  // write leaves the previous file as it was. Windows text: CP-1252, CRLF.
  const QString caminho = app::resolve(arquivo);
  QByteArray bytes = txt::ToCp1252(cabecalho) + "\r\n";
  // First goes back to the start, so the whole list is exported wherever the query stood. The text
  // is collected in memory, and the file is opened only after the last row was read.
  for (lista.First(); !lista.Eof(); lista.Next()) bytes += txt::ToCp1252(linha(lista).join(QLatin1Char(';'))) + "\r\n";
  QSaveFile f(caminho);
  // The three steps run in order and stop at the first failure; a short write counts as one.
  // Without a commit QSaveFile drops its temporary file.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, f.errorString()).toStdString());
  if (Pergunta(QStringLiteral("Arquivo \"%1\" gerado com sucesso, deseja abrir o diretório?").arg(arquivo.toUpper())))
    app::AbrirPastaDoArquivo(caminho);
  // The export counts as done once the file is in place, whether or not the folder was opened.
  return true;
}

bool TfrmConfiguracao::ExportaProdutosCSV(db::Query& produtos) {
  return exportarCSV(produtos, QStringLiteral("Exportacao.CSV"),
                     QStringLiteral("CODIGO;EAN;DESCRICAO;PRECO;CATEGORIA;COD_CATEGORIA"), [](db::Query& q) {
                       auto t = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsString(); };
                       // The cells must follow the order of the heading above, since nothing else
                       // ties them together. A row looks like "15;789;CAFE;12.50;BEBIDAS;3".
                       return QStringList{t("mat_001"), t("mat_004"), t("mat_003"),
                                          preco(q.FieldByName(QStringLiteral("mat_008"))), t("categoria"), t("pk_categoria")};
                     });
}

bool TfrmConfiguracao::ExportaPacotesCSV(db::Query& pacotes) {
  return exportarCSV(pacotes, QStringLiteral("EXPORTACAO_PACOTE.CSV"),
                     QStringLiteral("CODIGO;EAN;DESCRICAO;PRECO;PACOTE;COD_CATEGORIA"), [](db::Query& q) {
                       auto t = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsString(); };
                       // The price is the package line's own, from p.*, not the product's mat_008
                       // used by the product export. The fifth cell is the package name, while the
                       // last is still the product's category code.
                       return QStringList{t("id_produto"), t("mat_004"), t("mat_003"),
                                          preco(q.FieldByName(QStringLiteral("preco"))), t("nomepacote"), t("pkcategoria")};
                     });
}

// The query returned here is a temporary that lives until the end of the statement, so the
// reference stays valid during the whole export.
void TfrmConfiguracao::btnExportarClick() { ExportaProdutosCSV(*ConsultaProdutosExportacao()); }

void TfrmConfiguracao::btExportarPacoteClick() { ExportaPacotesCSV(*ConsultaPacotes()); }

// ---------------------------------------------------------------- forms and backup

void TfrmConfiguracao::abrirFormulario(const QString& classe) {
  // Forms are made from their class name, so this code needs none of their headers. The name must
  // be one the form factory knows, and the compiler does not check it.
  auto f = CriarFormulario(classe, nullptr);
  ExibirModal(*f);
}

void TfrmConfiguracao::Button4Click() { abrirFormulario(QStringLiteral("TfrmImportadorClientes")); }
void TfrmConfiguracao::cxButton4Click() { abrirFormulario(QStringLiteral("TfrmRelatorioCancelamentosVenda")); }
void TfrmConfiguracao::cxButton5Click() { abrirFormulario(QStringLiteral("TfrmRelatorioCancelamentosItem")); }
void TfrmConfiguracao::btImportacaoProdutosClick() { abrirFormulario(QStringLiteral("TfrmImportarProdutosMarvesk")); }
void TfrmConfiguracao::Button2Click() { abrirFormulario(QStringLiteral("TfrmLigacaoIfood")); }

void TfrmConfiguracao::btExecutarBackupClick() {
  // Declining ends here, before the backup hook of the main form is reached.
  if (!Pergunta(QStringLiteral("Confirma a execução da rotina de backup?"))) return;
  // The backup reads the pg_dump path and folders the store holds.
  frmmenu().ganchos().GerarBackupBanco(true);
}
