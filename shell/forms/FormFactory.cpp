#include "shell/forms/FormFactory.h"

#include <QHash>
#include <stdexcept>

#include "admin/RegistroFormularios.h"
#include "catalog/RegistroFormularios.h"

namespace {

struct Registro {
  QHash<QString, CriadorFormulario> criadores;  // by class name in lower case (names ignore case)
  QHash<QString, QString> nomes;                // the name as registered
  bool iniciado = false;
};

Registro& registro() {
  static Registro r;
  return r;
}

// The forms of every subsystem, registered the first time a name is looked up.
// A subsystem with forms adds its registration routine here.
void iniciar() {
  Registro& r = registro();
  if (r.iniciado) return;
  r.iniciado = true;
  RegistrarFormulariosAdmin();
  RegistrarFormulariosCatalogo();
}

ExibidorModal& exibidor() {
  static ExibidorModal e;
  return e;
}

}  // namespace

void RegistrarFormulario(const QString& classe, CriadorFormulario criador) {
  iniciar();
  registro().criadores.insert(classe.toLower(), std::move(criador));
  registro().nomes.insert(classe.toLower(), classe);
}

CriadorFormulario SubstituirFormulario(const QString& classe, CriadorFormulario criador) {
  iniciar();
  auto& c = registro().criadores;
  CriadorFormulario anterior = c.value(classe.toLower());
  if (criador) {
    c.insert(classe.toLower(), std::move(criador));
    registro().nomes.insert(classe.toLower(), classe);
  } else {
    c.remove(classe.toLower());
    registro().nomes.remove(classe.toLower());
  }
  return anterior;
}

bool FormularioRegistrado(const QString& classe) {
  iniciar();
  return registro().criadores.contains(classe.toLower());
}

QStringList FormulariosRegistrados() {
  iniciar();
  QStringList nomes = registro().nomes.values();
  nomes.sort();
  return nomes;
}

std::unique_ptr<QDialog> CriarFormulario(const QString& classe, QWidget* owner, const QVariantList& args) {
  iniciar();
  const CriadorFormulario criador = registro().criadores.value(classe.toLower());
  if (!criador) throw std::runtime_error(QStringLiteral("Formulário %1 não disponível").arg(classe).toStdString());
  return criador(owner, args);
}

int ExibirModal(QDialog& formulario) {
  if (exibidor()) return exibidor()(formulario);
  return formulario.exec();
}

ExibidorModal DefinirExibidorModal(ExibidorModal novo) {
  ExibidorModal anterior = exibidor();
  exibidor() = std::move(novo);
  return anterior;
}
