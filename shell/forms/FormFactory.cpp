#include "shell/forms/FormFactory.h"

#include <QCoreApplication>
#include <QHash>
#include <QShowEvent>
#include <stdexcept>

namespace {

struct Registro {
  QHash<QString, CriadorFormulario> criadores;  // by class name in lower case (names ignore case)
  QHash<QString, QString> nomes;                // the name as registered
  std::function<void()> registrar;              // the program's registration of every subsystem's forms
  bool iniciado = false;
};

Registro& registro() {
  static Registro r;
  return r;
}

// The forms of every subsystem, registered the first time a name is looked up.
void iniciar() {
  Registro& r = registro();
  if (r.iniciado || !r.registrar) return;
  r.iniciado = true;
  r.registrar();
}

ExibidorModal& exibidor() {
  static ExibidorModal e;
  return e;
}

}  // namespace

void DefinirRegistroFormularios(std::function<void()> registrar) {
  registro().registrar = std::move(registrar);
  registro().iniciado = false;
}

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
  if (!exibidor()) return formulario.exec();
  // As the real showing does: the form sees its show event (its FormShow runs)
  // before the one who drives it takes over.
  QShowEvent mostrar;
  QCoreApplication::sendEvent(&formulario, &mostrar);
  return exibidor()(formulario);
}

ExibidorModal DefinirExibidorModal(ExibidorModal novo) {
  ExibidorModal anterior = exibidor();
  exibidor() = std::move(novo);
  return anterior;
}
