/*
 * Reads and writes the settings of this computer in its ini files, and the switches and secrets of
 * the company in EMPRESAS. Access to configuracao.ini and config.ini goes through Arquivo, which
 * uses the file itself or, while a LoteConfiguracoes is open on the thread, a composer shared by
 * the whole batch. The generic readers and writers sit on the [GERAL] routines and divert a few
 * keys to fixed values, to the database or to an older XML store. The named getters at the end
 * take their key from the catalogue and add the default for a missing value. Waiting writes of a
 * batch reach the disk only through Gravar.
 */
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniComposto.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Projeto.h"
#include "shell/SettingsChaves.h"
#include "shell/SqlHelpers.h"

namespace {

// Section of configuracao.ini that holds the general keys of this computer.
const QString GERAL = QStringLiteral("GERAL");

// ---------------------------------------------------------------- the batch

struct Lote {
  // One composer per file path, shared by every Arquivo the batch's thread creates for that path,
  // which is how a read sees a write made through another object.
  std::map<QString, std::unique_ptr<ini::IniComposto>> arquivos;
};
// Per thread: a batch opened on one thread does not hold back the writes of another, which keeps
// working on the files directly.
thread_local Lote* g_lote = nullptr;
// One switch for all threads, unlike the batch pointer above.
bool g_lotesAtivos = true;

// A settings file as the routines of this unit read and write it: inside a
// batch its composer (waiting writes, reads that see them), otherwise the file.
class Arquivo {
 public:
  // The choice between file and composer is made once, here. An Arquivo created inside a batch
  // points into it and must not be used after the batch ends; the routines below therefore create
  // one per call and do not keep it.
  explicit Arquivo(const QString& caminho) : arquivo_(caminho) {
    if (g_lote && g_lotesAtivos) {
      // The first access to a path inserts an empty slot, filled on the next line; later ones find
      // the composer with its waiting writes.
      auto& c = g_lote->arquivos[caminho];
      if (!c) c = std::make_unique<ini::IniComposto>(caminho);
      composto_ = c.get();
    }
  }
  QString ReadString(const QString& s, const QString& k, const QString& d) const {
    return composto_ ? composto_->ReadString(s, k, d) : arquivo_.ReadString(s, k, d);
  }
  int ReadInteger(const QString& s, const QString& k, int d) const {
    return composto_ ? composto_->ReadInteger(s, k, d) : arquivo_.ReadInteger(s, k, d);
  }
  bool ReadBool(const QString& s, const QString& k, bool d) const {
    return composto_ ? composto_->ReadBool(s, k, d) : arquivo_.ReadBool(s, k, d);
  }
  double ReadFloat(const QString& s, const QString& k, double d) const {
    return composto_ ? composto_->ReadFloat(s, k, d) : arquivo_.ReadFloat(s, k, d);
  }
  bool ValueExists(const QString& s, const QString& k) const {
    return composto_ ? composto_->ValueExists(s, k) : arquivo_.ValueExists(s, k);
  }
  // Inside a batch the value waits in the composer until LoteConfiguracoes::Gravar; the other
  // write methods behave alike.
  void WriteString(const QString& s, const QString& k, const QString& v) {
    composto_ ? composto_->WriteString(s, k, v) : arquivo_.WriteString(s, k, v);
  }
  void WriteInteger(const QString& s, const QString& k, int v) {
    composto_ ? composto_->WriteInteger(s, k, v) : arquivo_.WriteInteger(s, k, v);
  }
  void WriteBool(const QString& s, const QString& k, bool v) {
    composto_ ? composto_->WriteBool(s, k, v) : arquivo_.WriteBool(s, k, v);
  }
  void WriteFloat(const QString& s, const QString& k, double v) {
    composto_ ? composto_->WriteFloat(s, k, v) : arquivo_.WriteFloat(s, k, v);
  }

 private:
  ini::IniFile arquivo_;
  ini::IniComposto* composto_ = nullptr;
};

// Created anew at each call, so it notices a batch opened or ended since the last one.
Arquivo configuracao() { return Arquivo(ArquivoConfiguracao()); }
Arquivo config() { return Arquivo(ArquivoConfig()); }

// Reads one field of the row NOME = key (upper case) of an older XML store.
// No file, no row: false and the caller keeps its default.
bool lerXml(const QString& arquivo, const QString& chave, const QString& campo, db::Field** out, db::MemTable& tabela) {
  // The field returned through out belongs to tabela, so the caller must keep the table alive
  // until it has taken the value.
  if (arquivo.isEmpty()) return false;
  // A relative name is resolved by app::resolve, as the ini files are, and not against the current
  // directory.
  const QString caminho = QFileInfo(arquivo).isAbsolute() ? arquivo : app::resolve(arquivo);
  if (!QFileInfo::exists(caminho)) return false;
  tabela.LoadFromFile(caminho);
  // The key is searched in upper case whatever the caller's spelling: ckUtilizaSAT looks for the
  // row CKUTILIZASAT.
  if (!tabela.Locate(QStringLiteral("NOME"), QVariant(chave.toUpper()))) return false;
  *out = &tabela.FieldByName(campo);
  return true;
}

// The value starts as false, so a switch is on only when the query really delivers true.
bool lerEmpresa(db::Connection& conexao, const QString& sql, const QVariantList& parametros = {}) {
  bool valor = false;
  BuscarPermissao(conexao, valor, sql, parametros);
  return valor;
}

}  // namespace

QString ArquivoConfiguracao() { return app::resolve(QStringLiteral("configuracao.ini")); }
QString ArquivoConfig() { return app::resolve(QStringLiteral("config.ini")); }
QString ArquivoImpressoras() { return app::resolve(QStringLiteral("impressoras.ini")); }
QString ArquivoConfiguracaoImpressoras() { return app::resolve(QStringLiteral("ConfiguracaoImpressoras.ini")); }

// ---------------------------------------------------------------- [GERAL] as stored

bool LerGeralBoolean(const QString& sChave, bool bPadrao) { return configuracao().ReadBool(GERAL, sChave, bPadrao); }
int LerGeralInteiro(const QString& sChave, int iPadrao) { return configuracao().ReadInteger(GERAL, sChave, iPadrao); }
double LerGeralDecimal(const QString& sChave, double dPadrao) { return configuracao().ReadFloat(GERAL, sChave, dPadrao); }
// Returns the text exactly as stored, neither trimmed nor decoded; keys that hold a secret go
// through LerSegredoConfiguracao instead.
QString LerGeralTexto(const QString& sChave, const QString& sPadrao) {
  return configuracao().ReadString(GERAL, sChave, sPadrao);
}
void GravarGeralBoolean(const QString& sChave, bool bValor) { configuracao().WriteBool(GERAL, sChave, bValor); }
void GravarGeralInteiro(const QString& sChave, int iValor) { configuracao().WriteInteger(GERAL, sChave, iValor); }
void GravarGeralDecimal(const QString& sChave, double dValor) { configuracao().WriteFloat(GERAL, sChave, dValor); }
void GravarGeralTexto(const QString& sChave, const QString& sValor) { configuracao().WriteString(GERAL, sChave, sValor); }

// ---------------------------------------------------------------- generic readers

QString LerConfiguracaoTexto(const QString& sChave, const QString& sArquivoXML, const QString& sPadrao, bool bXML) {
  // With bXML the XML store alone answers: a missing file or row gives the default, and the value
  // in [GERAL] is not consulted.
  if (bXML) {
    db::MemTable t;
    db::Field* f = nullptr;
    // The value is taken while the table still exists; the field pointer dies with it at the end
    // of the block.
    return lerXml(sArquivoXML, sChave, QStringLiteral("TEXTO"), &f, t) ? f->AsString() : sPadrao;
  }
  return LerGeralTexto(sChave, sPadrao);
}

// Whole numbers and decimals share the XML field NUMERO; only the conversion differs between this
// reader and LerConfiguracaoDecimal.
int LerConfiguracaoInteiro(const QString& sChave, const QString& sArquivoXML, int iPadrao, bool bXML) {
  if (bXML) {
    db::MemTable t;
    db::Field* f = nullptr;
    return lerXml(sArquivoXML, sChave, QStringLiteral("NUMERO"), &f, t) ? f->AsInteger() : iPadrao;
  }
  // The printing modes of these sectors are fixed: always direct printing.
  static const QStringList fixos{QStringLiteral("CXMODOIMPCAIXA"), QStringLiteral("CXMODOIMPBALCAO"),
                                 QStringLiteral("CXMODOIMPCOZINHA"), QStringLiteral("CXMODOIMPBAR")};
  // For these keys both the stored value and iPadrao are ignored: CXMODOIMPBAR gives 1 even when
  // the file holds 0. The match is exact, so another spelling of the key is read from the file.
  if (fixos.contains(sChave, Qt::CaseSensitive)) return 1;
  return LerGeralInteiro(sChave, iPadrao);
}

double LerConfiguracaoDecimal(const QString& sChave, const QString& sArquivoXML, double dPadrao, bool bXML) {
  if (bXML) {
    db::MemTable t;
    db::Field* f = nullptr;
    return lerXml(sArquivoXML, sChave, QStringLiteral("NUMERO"), &f, t) ? f->AsFloat() : dPadrao;
  }
  return LerGeralDecimal(sChave, dPadrao);
}

// For TAXAADICIONAL outside XML the default plays no part: the answer comes from EMPRESAS over the
// main connection, which must therefore be available.
bool LerConfiguracaoBoolean(const QString& sChave, const QString& sArquivoXML, bool bPadrao, bool bXML) {
  if (bXML) {
    db::MemTable t;
    db::Field* f = nullptr;
    return lerXml(sArquivoXML, sChave, QStringLiteral("LOGICO"), &f, t) ? f->AsBoolean() : bPadrao;
  }
  // The service fee is one switch for the whole establishment.
  if (sChave == QLatin1String("TAXAADICIONAL")) return LerTaxaComissaoEmpresa();
  return LerGeralBoolean(sChave, bPadrao);
}

// ---------------------------------------------------------------- generic writers

void GravarConfiguracaoTexto(const QString& sChave, const QString& sValor, const QString&) { GravarGeralTexto(sChave, sValor); }

// The unnamed last parameter is ignored in all four writers. None of them writes the XML store, so
// a reader called with bXML does not see the new value.
void GravarConfiguracaoInteiro(const QString& sChave, int iValor, const QString&) { GravarGeralInteiro(sChave, iValor); }

void GravarConfiguracaoDecimal(const QString& sChave, double dValor, const QString&) { GravarGeralDecimal(sChave, dValor); }

void GravarConfiguracaoBoolean(const QString& sChave, bool bValor, const QString&) {
  // Counterpart of the diversion in LerConfiguracaoBoolean. Both must treat the same keys, or a
  // saved value would land in the file while the reader goes on answering from the database.
  if (sChave == QLatin1String("TAXAADICIONAL")) {
    GravarTaxaComissaoEmpresa(bValor);
    return;
  }
  GravarGeralBoolean(sChave, bValor);
}

void GravarOpcaoImprimir(const QString& sChave, bool bValor) {
  // Every closing stores its tick: the file is rewritten (and synced) only
  // when the tick changed, a missing or unreadable value counting as changed.
  Arquivo arquivo = configuracao();
  const QString secao = QStringLiteral("IMPRIMIR");
  // The opposite of the new value serves as default: saving false with no key present reads true,
  // differs and is written. That matters because the printing getters take a missing tick as true.
  if (arquivo.ReadBool(secao, sChave, !bValor) == bValor) return;
  arquivo.WriteBool(secao, sChave, bValor);
}

// ---------------------------------------------------------------- config.ini

QString LerServidorBanco() { return config().ReadString(QStringLiteral("BANCO_DADOS"), QStringLiteral("SERVER"), QString()); }
QString LerNomeBanco() { return config().ReadString(QStringLiteral("BANCO_DADOS"), QStringLiteral("NOMEBD"), QString()); }
// Type 0 is the server computer. It is also the default, so a computer without the key counts as
// the server.
bool LerTerminalServidor() { return LerTipoPC() == 0; }
int LerTipoPC() { return config().ReadInteger(QStringLiteral("SISTEMA_TIPOPC"), QStringLiteral("TIPOPC"), 0); }
void GravarTipoPC(int iTipo) { config().WriteInteger(QStringLiteral("SISTEMA_TIPOPC"), QStringLiteral("TIPOPC"), iTipo); }

// ---------------------------------------------------------------- secrets

QString LerSegredoConfiguracao(const QString& sChave) { return seg::LerSegredo(LerGeralTexto(sChave, QString())); }

// Takes the clear text and stores only what GuardarSegredo makes of it; LerSegredoConfiguracao is
// the way back.
void GravarSegredoConfiguracao(const QString& sChave, const QString& sClaro) {
  GravarGeralTexto(sChave, seg::GuardarSegredo(sClaro));
}

// The only columns LerSegredoEmpresa accepts. Names must be entered in upper case, because the
// requested name is converted to upper case before the search.
const QStringList& ColunasSegredoEmpresa() {
  static const QStringList colunas{QStringLiteral("NFCE_SENHA"),  QStringLiteral("NFCE_TOKEN"),
                                   QStringLiteral("IFOOD_LOGIN"), QStringLiteral("IFOOD_SENHA"),
                                   QStringLiteral("IFOOD_TOKEN"), QStringLiteral("COMANDAWEB_TOKEN"),
                                   QStringLiteral("IFOOD_REFRESHTOKEN"), QStringLiteral("IFOOD_AUTHORIZATIONCODE"),
                                   QStringLiteral("IFOOD_AUTHORIZATIONCODEVERIFIER")};
  return colunas;
}

// Reads the stored form from the company's row and returns the clear text, so the result should
// not be logged or saved as it is.
QString LerSegredoEmpresa(db::Connection& conexao, const QString& sColuna, int iEmpresa) {
  // The column name goes into the statement: only the known ones.
  const qsizetype i = ColunasSegredoEmpresa().indexOf(sColuna.trimmed().toUpper());
  // Thrown before any statement is built, so an unknown name does not reach the database.
  if (i < 0) throw std::invalid_argument("coluna de segredo desconhecida: " + sColuna.toStdString());
  QString valor;
  // A column name cannot be a bound parameter, so it is put into the text. The list's own spelling
  // is used, not the caller's: " nfce_senha " becomes NFCE_SENHA.
  BuscarTexto(conexao, valor,
              QStringLiteral("SELECT %1 FROM EMPRESAS WHERE EMP_001 = :EMP").arg(ColunasSegredoEmpresa()[i]),
              ArrayDeVariant(iEmpresa));
  return seg::LerSegredo(valor);
}

QString LerSegredoEmpresa(const QString& sColuna, int iEmpresa) {
  return LerSegredoEmpresa(ConexaoPrincipal(), sColuna, iEmpresa);
}

// ---------------------------------------------------------------- the batch

LoteConfiguracoes::LoteConfiguracoes() : externo_(g_lote == nullptr) {
  // Only the outermost object on the thread creates the batch. Nested ones join it, and their
  // Gravar and destructor do nothing.
  if (externo_) g_lote = new Lote;
}

// Discards the composers without calling UpdateFile, so Gravar must have run before the outermost
// object goes out of scope. The object has to be destroyed on the thread that created it, since
// g_lote is per thread.
LoteConfiguracoes::~LoteConfiguracoes() {
  if (!externo_) return;
  delete g_lote;
  // Without this the next Arquivo on the thread would reach into the deleted batch.
  g_lote = nullptr;
}

// Called on a nested object it returns silently and the writes wait for the outermost one. The
// files are written one after another, not as a unit: an exception at the second leaves the first
// already written. The batch stays open, so later writes need another call.
void LoteConfiguracoes::Gravar() {
  if (!externo_ || !g_lote) return;
  for (auto& [caminho, composto] : g_lote->arquivos) composto->UpdateFile();
}

// Takes effect from the next Arquivo created. With batches off, routines work on the file even
// inside an open batch and do not see writes already waiting there.
void DefinirLotesConfiguracao(bool ativos) { g_lotesAtivos = ativos; }

// ---------------------------------------------------------------- printers

int LerColunasImpressora(const QString& sImpressora) {
  // Each printer has its own section, named after it; 48 columns apply when it has no entry. The
  // printer files are read directly, outside any batch.
  return ini::IniFile(ArquivoImpressoras()).ReadInteger(sImpressora, QStringLiteral("COLUNAS"), 48);
}

bool LerImpressora58mm(const QString& sImpressora) {
  return ini::IniFile(ArquivoImpressoras()).ReadBool(sImpressora, QStringLiteral("IMP_58"), false);
}

// With MODELO above 0 the printer is a network share: SERVIDOR BALCAO and IMPRESSORA TERMICA give
// \\BALCAO\TERMICA. With 0 or no MODELO the content of SERVIDOR is the whole path.
QString CaminhoImpressora(const QString& sImpressora) {
  ini::IniFile f(ArquivoImpressoras());
  const QString servidor = f.ReadString(sImpressora, QStringLiteral("SERVIDOR"), QString());
  if (f.ReadInteger(sImpressora, QStringLiteral("MODELO"), 0) > 0)
    return QStringLiteral("\\\\") + servidor + QStringLiteral("\\") + f.ReadString(sImpressora, QStringLiteral("IMPRESSORA"), QString());
  return servidor;
}

QString LerNomeNovaImpressora(int iNumero) {
  // The keys start at IMP1, so zero or a negative number has no name.
  if (iNumero <= 0) return QString();
  const QString section = QStringLiteral("NOVAS_IMPRESSORAS");
  const QString key = QStringLiteral("IMP%1").arg(iNumero);
  // The printer screen keeps the names in configuracao.ini; older installations
  // kept them in ConfiguracaoImpressoras.ini.
  const Arquivo atual = configuracao();
  // Tests for the key and not for an empty text: a name cleared in configuracao.ini stays empty
  // instead of coming back from the older file.
  if (atual.ValueExists(section, key)) return atual.ReadString(section, key, QString());
  return ini::IniFile(ArquivoConfiguracaoImpressoras()).ReadString(section, key, QString());
}

// The position in the list is the sector number, so the fixed names must keep their order: 0 is
// Nenhum and 5 is Outros. The list is rebuilt at each call to pick up renamed printers.
QString NomeSetorImpressao(int iSetor) {
  QStringList setores{QStringLiteral("Nenhum"), QStringLiteral("Pizza"),   QStringLiteral("Cozinha"),
                      QStringLiteral("Bar"),    QStringLiteral("Espetos"), QStringLiteral("Outros")};
  // The added names follow from 6 on, without gaps: with IMP1 Sushi, IMP2 empty and IMP3 Doces,
  // sector 6 is Sushi and 7 is Doces.
  for (int i = 1; i <= 10; ++i) {
    const QString nome = LerNomeNovaImpressora(i);
    if (!nome.isEmpty()) setores << nome;
  }
  // A number outside the list, such as -1 or 8 in that example, gives an empty name instead of an
  // invalid access.
  return (iSetor >= 0 && iSetor < setores.size()) ? setores[iSetor] : QString();
}

// ---------------------------------------------------------------- company switches

bool LerTaxaComissaoEmpresa(db::Connection& c) {
  // One value for the establishment: company 1, the first company row.
  return lerEmpresa(c, QStringLiteral("SELECT TAXA_COMISSAO FROM EMPRESAS ORDER BY EMP_001 LIMIT 1"));
}

// There is no where clause on purpose of the single value: every company row receives it, so the
// first row, which the reader uses, agrees with the others.
void GravarTaxaComissaoEmpresa(db::Connection& c, bool bValor) {
  ExecutarSQLParametros(c, QStringLiteral("UPDATE EMPRESAS SET TAXA_COMISSAO = :TAX"), QVariant(bValor));
}

// Bound to company 1 whatever company is signed in, as is ComandaWebAtivo; the switches after them
// follow Projeto.iEmp.
bool IfoodAtivo(db::Connection& c) { return lerEmpresa(c, QStringLiteral("select IFOOD_ATIVO from empresas where emp_001 = 1")); }
bool ComandaWebAtivo(db::Connection& c) {
  return lerEmpresa(c, QStringLiteral("select comandaweb_ativo from empresas where emp_001 = 1"));
}
// Reads the same column as CaixaIndividual, without the negation. Projeto.iEmp is taken at the
// moment of the call, so the company must already be set.
bool PdvColetivo(db::Connection& c) {
  return lerEmpresa(c, QStringLiteral("select b_pdv_coletivo from empresas where emp_001 = :EMP"), ArrayDeVariant(Projeto.iEmp));
}
bool AbrirObsAutomatico(db::Connection& c) {
  return lerEmpresa(c, QStringLiteral("select ABRIR_OBS_AUTOMATICO from empresas where emp_001 = :EMP"),
                    ArrayDeVariant(Projeto.iEmp));
}
bool HappyHourAtivo(db::Connection& c) {
  return lerEmpresa(c, QStringLiteral("select b_happy_hour from empresas where emp_001 = :EMP"), ArrayDeVariant(Projeto.iEmp));
}

// These forms run on the main connection; code that works on a connection of its own passes it to
// the overloads above.
bool LerTaxaComissaoEmpresa() { return LerTaxaComissaoEmpresa(ConexaoPrincipal()); }
void GravarTaxaComissaoEmpresa(bool bValor) { GravarTaxaComissaoEmpresa(ConexaoPrincipal(), bValor); }
bool IfoodAtivo() { return IfoodAtivo(ConexaoPrincipal()); }
bool ComandaWebAtivo() { return ComandaWebAtivo(ConexaoPrincipal()); }
bool PdvColetivo() { return PdvColetivo(ConexaoPrincipal()); }
bool AbrirObsAutomatico() { return AbrirObsAutomatico(ConexaoPrincipal()); }
bool HappyHourAtivo() { return HappyHourAtivo(ConexaoPrincipal()); }

// ---------------------------------------------------------------- getters

namespace {
// Every getter reads a key of the catalogue, of the kind the catalogue gives it.
const cfg::ChaveConfiguracao& chave(const char* nome, cfg::Tipo tipo) { return cfg::Chave(QString::fromLatin1(nome), tipo); }
// A missing key reads as false, so an option read this way stays off until it is saved.
bool geral(const char* nome) { return LerGeralBoolean(chave(nome, cfg::Tipo::Logico).chave, false); }
double geralFloat(const char* nome) { return LerGeralDecimal(chave(nome, cfg::Tipo::Decimal).chave, 0.0); }
QString geralTexto(const char* nome) { return LerGeralTexto(chave(nome, cfg::Tipo::Texto).chave, QString()); }
// Differs from geral in two ways: the section comes from the catalogue entry, and a missing key
// reads as true, so printing is on until someone turns it off.
bool imprimir(const char* nome) {
  const cfg::ChaveConfiguracao& c = chave(nome, cfg::Tipo::Logico);
  return configuracao().ReadBool(c.secao, c.chave, true);
}
// Goes through the generic reader, so its diversions apply here too; the XML name is unused
// because bXML is false.
bool generico(const char* nome) {
  return LerConfiguracaoBoolean(chave(nome, cfg::Tipo::Logico).chave, QString(), false);
}
}  // namespace

bool LerImprimirCancelamentos() { return geral("IMPRIMIR_CANCELAMENTOS"); }
bool LerMesasLogoff() { return geral("MESAS_LOGOFF"); }
int LerTamanhoGradeMesas() {
  bool ok = false;
  // The size is kept as text and converted here: " 250 " gives 250, while an empty or non-numeric
  // text fails the conversion and gives 200.
  const int v = LerGeralTexto(chave("TAMANHO_GRID_MESAS", cfg::Tipo::Texto).chave, QStringLiteral("200")).trimmed().toInt(&ok);
  return ok ? v : 200;
}
bool LerMesaCliente() { return geral("MESA_CLIENTE"); }
QString LerLogoPdv() { return geralTexto("LOGO_PDV"); }
QString LerMesaTextoPadrao() { return geralTexto("MESA_TEXTO_PADRAO"); }
bool LerPerguntaImprimirProd() { return geral("PERGUNTA_IMPRIMIR_PROD"); }
bool LerMesaUltGarcom() { return geral("MESA_ULTGARCOM"); }
// The four getters of this group read as true on a computer that has not saved the tick yet.
bool LerImprimirFechamentoMesaBalcao() { return imprimir("MESA_BALCAO"); }
bool LerImprimirFechamentoDelivery() { return imprimir("DELIVERY"); }
bool LerImprimirFechamentoPdv() { return imprimir("PDV"); }
bool LerImprimirDespacho() { return imprimir("DESPACHAR"); }
bool LerImprimirProducaoAutomatico() { return geral("IMPRIMIR_PRODUCAO_AUTOMATICO"); }
bool LerNfceAntecipado() { return geral("NFCE_ANTECIPADO"); }
bool LerCaixaTotaisModulo() { return geral("CAIXA_TOTAISMODULO"); }
bool LerCaixaQtdeModulo() { return geral("CAIXA_QTDEMODULO"); }
bool LerProducaoTicket() { return geral("PRODUCAO_TICKET"); }
bool LerImpMobileAtivo() { return geral("IMPMOBILE_ATIVO"); }
bool LerBalcaoClienteFechamento() { return geral("BALCAO_CLIENTE_FECHAMENTO"); }
bool LerPainelAbrirAuto() { return geral("PAINEL_ABRIR_AUTO"); }
bool LerPainelZerarDia() { return geral("PAINEL_ZERAR_DIA"); }
bool LerNfceConfigTerminal() { return geral("NFCE_CONFIG_TERMINAL"); }
bool LerUtilizaSAT() { return geral("ckUtilizaSAT"); }
bool LerDeliveryEncomendas() { return geral("DELIVERY_ENCOMENDAS"); }
bool LerHabilitarGuiaMesa() { return geral("HABILITAR_GUIA_MESA"); }
bool LerMesasLivres() { return geral("MESAS_LIVRES"); }
bool LerUtilizarVales() { return geral("UTILIZAR_VALES"); }
bool LerMesasGuiaComissaoPerso() { return geral("MESAS_GUIA_COMISSAO_PERSO"); }
// Percentages read as 0 when the key is missing.
double LerMesasGuiaPercentualComissaoPerso() { return geralFloat("MESAS_GUIA_PERCENTUAL_COMISSAO_PERSO"); }
double LerMesasGuiaPercentualComissaoMostrar() { return geralFloat("MESAS_GUIA_PERCENTUAL_COMISSAO_MOSTRAR"); }
bool LerMesasFinalizarFechamento() { return geral("MESAS_FINALIZAR_FECHAMENTO"); }
bool LerUtilizaNFe() { return geral("CKUTILIZANFE"); }
bool LerFlagComissaoPersonalizadaGarcom() { return geral("FLAG_COMISSAO_PERSONALIZADA_GARCOM"); }
double LerComissaoPersonalizadaPercentualGarcom() { return geralFloat("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM"); }
double LerComissaoPersonalizadaPercentualGarcomMostrar() {
  return geralFloat("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM_MOSTRAR");
}
bool LerEnviarRelatorioCxWhats() { return geral("ENVIAR_RELATORIO_CX_WHATS"); }
bool LerModoPacoteNovo() { return geral("MODO_PACOTE_NOVO"); }
bool LerImpressoraReplicarProducao() { return geral("IMPRESSORA_REPLICAR_PRODUCAO"); }
bool LerCaixaImprimirFechamento() { return geral("CAIXA_IMPRIMIR_FECHAMENTO"); }

bool LerUtilizaGaveta() { return generico("CKUTILIZAGAVETA"); }
bool LerSuprimirCabecalhoRodapeDelivery() { return generico("CKSUPRIMIRCABECALHORODAPEDELIVERY"); }
bool LerIntegracaoAceitaAutomatico() { return generico("INTEGRACAO_ACEITA_AUTOMATICO"); }
bool LerIntegracaoImpMotoboy() { return generico("INTEGRACAO_IMP_MOTOBOY"); }
bool LerImprimePedidosCozinha() { return generico("CKIMPRIMEPEDIDOSCOZINHA"); }

// Trimmed because a blank or line end around a typed address would become part of it.
QString LerUrlGatewayWhats() { return geralTexto("WHATS_URL_GATEWAY").trimmed(); }
// The key is stored as a secret; geralTexto would return its stored form instead of the usable
// one.
QString LerChavePadraoWhats() { return LerSegredoConfiguracao(chave("WHATS_CHAVE_PADRAO", cfg::Tipo::Texto).chave); }
QString LerTelefonePadraoWhats() { return geralTexto("WHATS_TELEFONE_PADRAO").trimmed(); }

// Builds the PostgreSQL connection from config.ini and two optional files beside the program.
// Server and database have no default and stay empty when not configured; port and user fall back
// to the usual 5432 and postgres.
db::ConnectionSettings ConfiguracaoConexaoBanco() {
  const Arquivo f = config();
  const QString s = QStringLiteral("BANCO_DADOS");
  db::ConnectionSettings c;
  c.server = f.ReadString(s, QStringLiteral("SERVER"), QString());
  c.database = f.ReadString(s, QStringLiteral("NOMEBD"), QString());
  c.port = f.ReadInteger(s, QStringLiteral("PORTA"), 5432);
  c.username = f.ReadString(s, QStringLiteral("USUARIO"), QStringLiteral("postgres"));
  const QString pass = app::resolve(QStringLiteral("pgpass"));
  // The password is not read from config.ini: only the path of the password file is passed on, and
  // only when that file exists.
  if (QFileInfo::exists(pass)) c.passFile = pass;
  // The installation's authority beside the program (scripts/run.sh puts it
  // there on every computer of a database opened to the network): the
  // connection is TLS with the server's certificate and name checked.
  const QString ca = app::resolve(QStringLiteral("ca_instalacao.crt"));
  if (QFileInfo::exists(ca)) {
    // Both settings go together, since verify-full needs a root certificate to check against. It
    // also compares the host name, so SERVER must be a name or address that the server's
    // certificate carries. Without the file the mode keeps its default.
    c.sslMode = QStringLiteral("verify-full");
    c.sslRootCert = ca;
  }
  return c;
}
