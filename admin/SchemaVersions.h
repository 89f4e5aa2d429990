#pragma once
// The numbered schema versions as data: one ordered list of steps per version,
// walked by the upgrade runner (SchemaUpgrade.cpp).
//
// A version runs as one transaction (SchemaUpgrade.cpp). Its steps are
//  - a SQL text; values that come from settings are read when the step runs
//    and bound as parameters;
//  - a routine (seed rows, data fixes) that gets the connection of the
//    upgrade, and so the version's transaction;
//  - a guarded group: its steps run in order and a database error skips the
//    rest of the group;
//  - the VERSAO row of the version (added at the end of every version that
//    does not place it itself);
//  - a settings write (terminal ini files, and what the settings screen
//    stores with them): no part of the version's transaction, it runs before
//    it, on the upgrade's connection, and again whenever the version runs
//    again, so it must leave the same settings however often it runs.
// A guarded step ignores its database error (a savepoint undoes just that
// step); every other failing step rolls the version back and stops the upgrade.
#include <QString>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Query.h"

namespace versoes {

using Rotina = std::function<void(db::Connection&)>;
using Valores = std::function<QVariantList()>;
using EscritaConfiguracao = std::function<void(db::Connection&)>;

// A settings write that gives the same settings whether it runs once or
// several times in a row, and reads nothing that the versions between its
// runs change: in one walk it runs for the first missing version that has it
// and is left out of the later ones (versions 5 to 8 re-save every setting so).
struct EscritaPorPercurso {
  std::shared_ptr<const EscritaConfiguracao> escrita;
};
EscritaPorPercurso umaVezPorPercurso(EscritaConfiguracao e);

struct Passo {
  enum class Tipo { Sql, Rotina, Grupo, Registro, Configuracao };
  Tipo tipo = Tipo::Sql;
  QString sql;
  Valores valores;  // parameters of the SQL text, read when the step runs
  Rotina rotina;
  EscritaConfiguracao configuracao;
  const void* umaVez = nullptr;  // a settings write run once per walk: its identity
  bool protegido = false;  // database errors of this step are ignored
  std::vector<Passo> grupo;
};

struct Versao {
  int numero = 0;
  std::vector<Passo> passos;
};

// A column of an ALTER TABLE ... ADD IF NOT EXISTS: name and type with its
// default ("boolean default false").
using Coluna = std::pair<const char*, const char*>;

// Builds the step list of one version.
class Bloco {
 public:
  explicit Bloco(int numero) { v_.numero = numero; }

  Bloco& sql(const QString& texto);
  Bloco& sql(const QString& texto, Valores valores);
  Bloco& protegido(const QString& texto);
  // One ALTER TABLE public.<tabela> ADD IF NOT EXISTS per column, in order.
  Bloco& colunas(const char* tabela, std::initializer_list<Coluna> cols);
  Bloco& rotina(Rotina r);
  // A write of terminal settings, run before the version's transaction.
  Bloco& configuracao(EscritaConfiguracao e);
  Bloco& configuracao(const EscritaPorPercurso& e);
  // The steps of `g` as one guarded group.
  Bloco& grupoProtegido(Bloco g);
  // The VERSAO row, for the one version that writes it before its last step.
  Bloco& registro();

  Versao fim() { return std::move(v_); }

 private:
  Versao v_;
};

// Every version, 0 to VERSAO_BANCO_ATUAL, in ascending order.
const std::vector<Versao>& Versoes();

// The parts of the list, one per data file.
void VersaoZero(std::vector<Versao>& lista);
void Versoes1a67(std::vector<Versao>& lista);
void Versoes68a134(std::vector<Versao>& lista);
void Versoes135(std::vector<Versao>& lista);
void Versoes136(std::vector<Versao>& lista);
void Versoes137(std::vector<Versao>& lista);
void Versoes138(std::vector<Versao>& lista);
void Versoes139(std::vector<Versao>& lista);
void Versoes140(std::vector<Versao>& lista);
void Versoes141(std::vector<Versao>& lista);
void Versoes142(std::vector<Versao>& lista);
void Versoes143(std::vector<Versao>& lista);
void Versoes144(std::vector<Versao>& lista);
void Versoes145(std::vector<Versao>& lista);
void Versoes146(std::vector<Versao>& lista);

}  // namespace versoes
