/*
 * Builds the ordered list of schema versions that the upgrade walks. The Bloco methods append
 * steps and return the block, so the order of a chain is the order of its steps in the list.
 * montar gathers the blocks, completes and checks them, and Versoes keeps the result. Nothing here
 * touches the database: the steps hold texts and callables that run later.
 */
#include "admin/SchemaVersions.h"

#include <stdexcept>

#include "admin/SchemaUpgrade.h"

namespace versoes {

Bloco& Bloco::sql(const QString& texto) {
  Passo p;
  p.sql = texto;
  v_.passos.push_back(std::move(p));
  return *this;
}

Bloco& Bloco::sql(const QString& texto, Valores valores) {
  Passo p;
  p.sql = texto;
  p.valores = std::move(valores);
  v_.passos.push_back(std::move(p));
  return *this;
}

Bloco& Bloco::protegido(const QString& texto) {
  Passo p;
  p.sql = texto;
  p.protegido = true;
  v_.passos.push_back(std::move(p));
  return *this;
}

Bloco& Bloco::colunas(const char* tabela, std::initializer_list<Coluna> cols) {
  for (const auto& [nome, tipo] : cols)
    sql(QStringLiteral("ALTER TABLE public.%1 ADD IF NOT EXISTS %2 %3")
            .arg(QString::fromLatin1(tabela), QString::fromLatin1(nome), QString::fromLatin1(tipo)));
  return *this;
}

Bloco& Bloco::rotina(Rotina r) {
  Passo p;
  p.tipo = Passo::Tipo::Rotina;
  p.rotina = std::move(r);
  v_.passos.push_back(std::move(p));
  return *this;
}

Bloco& Bloco::configuracao(EscritaConfiguracao e) {
  Passo p;
  p.tipo = Passo::Tipo::Configuracao;
  p.configuracao = std::move(e);
  v_.passos.push_back(std::move(p));
  return *this;
}

EscritaPorPercurso umaVezPorPercurso(EscritaConfiguracao e) {
  return {std::make_shared<const EscritaConfiguracao>(std::move(e))};
}

Bloco& Bloco::configuracao(const EscritaPorPercurso& e) {
  const std::shared_ptr<const EscritaConfiguracao> escrita = e.escrita;
  configuracao([escrita](db::Connection& c) { (*escrita)(c); });
  // The address of the shared write is its identity: versions built from the same
  // EscritaPorPercurso carry the same pointer and so count as one write in a walk. The lambda's
  // copy of the shared_ptr keeps that address taken.
  v_.passos.back().umaVez = escrita.get();
  return *this;
}

Bloco& Bloco::grupoProtegido(Bloco g) {
  Passo p;
  p.tipo = Passo::Tipo::Grupo;
  p.protegido = true;
  // Only the steps are taken over; the number given to `g` is dropped, and they run under the
  // enclosing version's number.
  p.grupo = std::move(g.v_.passos);
  v_.passos.push_back(std::move(p));
  return *this;
}

Bloco& Bloco::registro() {
  Passo p;
  p.tipo = Passo::Tipo::Registro;
  v_.passos.push_back(std::move(p));
  return *this;
}

namespace {

std::vector<Versao> montar() {
  std::vector<Versao> lista;
  lista.reserve(VERSAO_BANCO_ATUAL + 1);
  VersaoZero(lista);
  Versoes1a67(lista);
  Versoes68a134(lista);
  Versoes135(lista);
  Versoes136(lista);
  Versoes137(lista);
  Versoes138(lista);
  Versoes139(lista);
  Versoes140(lista);
  Versoes141(lista);
  Versoes142(lista);
  Versoes143(lista);
  Versoes144(lista);
  Versoes145(lista);
  Versoes146(lista);
  // Every block ends with its VERSAO row unless it places the row itself.
  for (Versao& v : lista) {
    bool temRegistro = false;
    for (const Passo& p : v.passos) temRegistro = temRegistro || p.tipo == Passo::Tipo::Registro;
    if (!temRegistro) {
      Passo p;
      p.tipo = Passo::Tipo::Registro;
      v.passos.push_back(std::move(p));
    }
  }
  // The dispatch knows the blocks 0 to VERSAO_BANCO_ATUAL, each once, in order.
  if (static_cast<int>(lista.size()) != VERSAO_BANCO_ATUAL + 1)
    throw std::logic_error("lista de versões do banco incompleta");
  // The upgrade uses the version number as an index into this list, so position and number have to
  // agree.
  for (int i = 0; i < static_cast<int>(lista.size()); ++i)
    if (lista[static_cast<size_t>(i)].numero != i) throw std::logic_error("lista de versões do banco fora de ordem");
  return lista;
}

}  // namespace

const std::vector<Versao>& Versoes() {
  // Built on the first call and then shared; if montar throws, the next call builds it again.
  static const std::vector<Versao> lista = montar();
  return lista;
}

}  // namespace versoes
