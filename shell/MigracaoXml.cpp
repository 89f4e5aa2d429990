#include "shell/MigracaoXml.h"

#include <QDir>
#include <QFileInfo>

#include "platform/app/AppPaths.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniComposto.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SettingsChaves.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"

namespace migracao {
namespace {

// The catalogue's keys that the copy writes, of one kind, in catalogue order.
QStringList chavesMigradas(cfg::Tipo tipo) {
  QStringList out;
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo())
    if (c.migrada && c.tipoMigracao == tipo) out << c.chave;
  return out;
}

}  // namespace

const QStringList& ChavesLogicas() {
  static const QStringList chaves = chavesMigradas(cfg::Tipo::Logico);
  return chaves;
}

const QStringList& ChavesTexto() {
  static const QStringList chaves = chavesMigradas(cfg::Tipo::Texto);
  return chaves;
}

const QStringList& ChavesInteiras() {
  static const QStringList chaves = chavesMigradas(cfg::Tipo::Inteiro);
  return chaves;
}

const QStringList& ChavesDecimais() {
  static const QStringList chaves = chavesMigradas(cfg::Tipo::Decimal);
  return chaves;
}

const QList<ArquivoImpressora>& ArquivosImpressoras() {
  static const QList<ArquivoImpressora> arquivos{
      {QStringLiteral("CONF\\IMP_BALCAO.xml"), QStringLiteral("PIZZA")},
      {QStringLiteral("CONF\\IMP_COZINHA.xml"), QStringLiteral("COZINHA")},
      {QStringLiteral("CONF\\IMP_BAR.xml"), QStringLiteral("BAR")},
      {QStringLiteral("CONF\\IMP_ESPETOS.xml"), QStringLiteral("ESPETOS")},
      {QStringLiteral("CONF\\IMP_OUTROS.xml"), QStringLiteral("OUTROS")},
      {QStringLiteral("CONF\\IMP_CAIXA.xml"), QStringLiteral("CAIXA")},
      {QStringLiteral("CONF\\IMP_DELIVERY.xml"), QStringLiteral("DELIVERY")},
      {QStringLiteral("CONF\\IMP_MOBILE.xml"), QStringLiteral("MOBILE")},
  };
  return arquivos;
}

}  // namespace migracao

namespace {

const QString GERAL = QStringLiteral("GERAL");

// A whole number of the older store: its NUMERO field, or, where the older
// screen kept the number as text, its TEXTO field.
int lerInteiroXml(const QString& chave, const QString& arquivo, int padrao) {
  const int numero = LerConfiguracaoInteiro(chave, arquivo, padrao, true);
  if (numero != padrao) return numero;
  const auto texto = ini::ParseInteger(LerConfiguracaoTexto(chave, arquivo, QString(), true));
  return texto.value_or(padrao);
}

// The printer store's port split the way impressoras.ini keeps it.
void separarPorta(int modelo, const QString& porta, QString& servidor, QString& impressora) {
  if (modelo != 0 && porta.startsWith(QLatin1String("\\\\"))) {
    const QString resto = porta.mid(2);
    const qsizetype barra = resto.indexOf(QLatin1Char('\\'));
    servidor = barra < 0 ? QString() : resto.left(barra);
    impressora = barra < 0 ? resto : resto.mid(barra + 1);
    return;
  }
  // A text printer (model 0) is printed to by its port: the POS printer reads
  // it from IMPRESSORA, the report printing (CaminhoImpressora) from SERVIDOR,
  // so both keep it. Any other model with a port that is no share keeps the
  // port as the printer and no computer: its address is then the port itself
  // (EnderecoImpressora gives "\\\" + port, which the port layer reads as
  // the bare address).
  servidor = modelo == 0 ? porta : QString();
  impressora = porta;
}

}  // namespace

void AbreXMLCFG(db::MemTable& cdsCFG, bool computadorNovo) {
  if (!computadorNovo && QFileInfo::exists(ArquivoConfiguracao())) return;
  if (cdsCFG.Active()) cdsCFG.Close();
  const QString pasta = app::resolve(QStringLiteral("CONF"));
  if (!QFileInfo(pasta).isDir()) QDir().mkpath(pasta);
  cdsCFG.FileName = app::resolve(QStringLiteral("CONF\\CONFIGURACAO.XML"));
  if (!QFileInfo::exists(cdsCFG.FileName)) {
    cdsCFG.clearFields();
    cdsCFG.addField(QStringLiteral("NOME"), db::FieldType::String, 50);
    cdsCFG.addField(QStringLiteral("NUMERO"), db::FieldType::Float);
    cdsCFG.addField(QStringLiteral("LOGICO"), db::FieldType::Boolean);
    cdsCFG.addField(QStringLiteral("DATA"), db::FieldType::DateTime);
    cdsCFG.addField(QStringLiteral("TEXTO"), db::FieldType::String, 2000);
    cdsCFG.CreateDataSet();
    cdsCFG.Append();
    cdsCFG.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("VERSAO"));
    cdsCFG.FieldByName(QStringLiteral("TEXTO")).setAsString(VersaoProgramaAtual());
    cdsCFG.Post();
    cdsCFG.Close();
  }
  MigrarConfiguracoesXML(cdsCFG.FileName, computadorNovo);
}

void MigrarConfiguracoesXML(const QString& sArquivoXML, bool computadorNovo) {
  const QString destino = ArquivoConfiguracao();
  if (!computadorNovo && QFileInfo::exists(destino)) return;
  // One write of the whole file: complete or not at all. On a new computer the
  // keys written since this start began (by the schema upgrade) stay as they are.
  ini::IniComposto ini(destino);
  for (cfg::Tipo tipo : {cfg::Tipo::Logico, cfg::Tipo::Texto, cfg::Tipo::Inteiro, cfg::Tipo::Decimal}) {
    for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
      if (!c.migrada || c.tipoMigracao != tipo) continue;
      switch (tipo) {
        case cfg::Tipo::Logico:
          ini.WriteBool(GERAL, c.chave, LerConfiguracaoBoolean(c.chave, sArquivoXML, c.padraoMigracao == QLatin1String("1"), true));
          break;
        case cfg::Tipo::Texto: {
          const QString valor = LerConfiguracaoTexto(c.chave, sArquivoXML, c.padraoMigracao, true);
          ini.WriteString(GERAL, c.chave, c.segredo ? seg::GuardarSegredo(valor) : valor);
          break;
        }
        case cfg::Tipo::Inteiro:
          ini.WriteInteger(GERAL, c.chave, lerInteiroXml(c.chave, sArquivoXML, c.padraoMigracao.toInt()));
          break;
        case cfg::Tipo::Decimal:
          ini.WriteFloat(GERAL, c.chave, LerConfiguracaoDecimal(c.chave, sArquivoXML, c.padraoMigracao.toDouble(), true));
          break;
      }
    }
  }
  ini.UpdateFile(computadorNovo);
}

void MigrarImpressorasXML(db::MemTable& tabela) {
  const QString destino = ArquivoImpressoras();
  if (QFileInfo::exists(destino)) return;
  ini::IniComposto ini(destino);
  for (const migracao::ArquivoImpressora& a : migracao::ArquivosImpressoras()) {
    if (tabela.Active()) tabela.Close();
    tabela.FileName = app::resolve(a.arquivo);
    if (!QFileInfo::exists(tabela.FileName)) continue;
    const int modelo = LerConfiguracaoInteiro(QStringLiteral("MODELO"), tabela.FileName, 0, true);
    const int colunas = LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), tabela.FileName, 0, true);
    const QString porta = LerConfiguracaoTexto(QStringLiteral("PORTA"), tabela.FileName, QString(), true);
    QString servidor, impressora;
    separarPorta(modelo, porta, servidor, impressora);
    ini.WriteInteger(a.secao, QStringLiteral("MODELO"), modelo);
    ini.WriteInteger(a.secao, QStringLiteral("COLUNAS"), colunas);
    ini.WriteBool(a.secao, QStringLiteral("IMP_58"), false);
    ini.WriteString(a.secao, QStringLiteral("SERVIDOR"), servidor);
    ini.WriteString(a.secao, QStringLiteral("IMPRESSORA"), impressora);
  }
  // No older printer file: nothing waits, so no impressoras.ini either.
  ini.UpdateFile();
}
