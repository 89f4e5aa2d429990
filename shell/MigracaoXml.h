#pragma once
// The one-time move of the older XML settings stores into the ini files.
//
// Earlier versions kept the terminal settings in CONF\CONFIGURACAO.XML (an
// in-memory table's data packet, one row per key: NOME, NUMERO, LOGICO, DATA,
// TEXTO) and the settings of each printer in CONF\IMP_<printer>.xml (rows
// MODELO, COLUNAS, PORTA). On the first start of this version they are copied
// into configuracao.ini and impressoras.ini; without older files the same steps
// create configuracao.ini with every key at its default. The existence of the
// ini file is the only mark that the copy happened; the older files stay.
//
// Program-folder files are found without regard to letter case. A file that is
// not a data packet raises db::DataSetError.
#include <QString>
#include <QStringList>

namespace db {
class MemTable;
}

// Tfrmmenu.AbreXMLCFG: nothing when configuracao.ini exists. Otherwise creates
// the folder CONF when missing, binds the settings table to
// CONF\CONFIGURACAO.XML (creating the file with the single row VERSAO = this
// program's version when it does not exist) and runs MigrarConfiguracoesXML.
//
// computadorNovo: configuracao.ini did not exist when this start began. The
// schema upgrade, which runs before, writes terminal settings of its own and so
// creates the file; those keys are kept and the copy still happens.
void AbreXMLCFG(db::MemTable& cdsCFG, bool computadorNovo = false);

// Creates configuracao.ini from the older store sArquivoXML (nothing when the
// ini file exists, unless computadorNovo, see above): every key the catalogue
// (shell/SettingsChaves.h) marks as migrated, read from the store with its
// migration default and written to [GERAL] with its kind (secrets in their
// stored form). The file is written once, complete or not at all.
void MigrarConfiguracoesXML(const QString& sArquivoXML, bool computadorNovo = false);

// Creates impressoras.ini from the older printer stores (nothing when it
// exists): one section per older file found, in the order of the pairs below.
void MigrarImpressorasXML(db::MemTable& tabela);

// The keys of the migration by kind (the catalogue's, in its order), and the
// older printer files with their sections.
namespace migracao {
const QStringList& ChavesLogicas();
const QStringList& ChavesTexto();
const QStringList& ChavesInteiras();
const QStringList& ChavesDecimais();
struct ArquivoImpressora {
  QString arquivo;  // "CONF\\IMP_BALCAO.xml"
  QString secao;    // "PIZZA"
};
const QList<ArquivoImpressora>& ArquivosImpressoras();
}  // namespace migracao
