/*
 * Builds the filter row that the per-person reports share, supplies the slip heading and walks a
 * dataset's rows. The widgets made by the first CriarFiltrosPessoa come back as plain pointers,
 * which the second overload also stores in the form's own fields and ColocarFiltrosPessoa lays out
 * on the panel's grid. All widgets get `pai` as parent, so Qt deletes them with it.
 */
#include "reports/forms/RelatorioPessoas.h"

#include "platform/app/Clock.h"
#include "shell/Projeto.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace rel {

FiltrosPessoa CriarFiltrosPessoa(QWidget* pai, const QString& nomeLookup) {
  FiltrosPessoa f;
  const QDate hoje = app::agora().date();
  f.inicio = NovoCampoData(pai);
  f.fim = NovoCampoData(pai);
  f.inicio->setDate(hoje);
  f.fim->setDate(hoje);
  f.movimento = new QLineEdit(pai);
  f.movimento->setObjectName(QStringLiteral("edMovimento"));
  SomenteDigitos(f.movimento);
  f.pessoa = new TLookupLista(pai);
  f.pessoa->setObjectName(nomeLookup);
  f.limpar = new QPushButton(QStringLiteral("X"), pai);
  f.limpar->setMaximumWidth(30);
  TLookupLista* lookup = f.pessoa;
  // The lambda holds the lookup pointer because `f` is a local that is gone after the return.
  // Passing the lookup as context drops the connection when it is destroyed.
  QObject::connect(f.limpar, &QPushButton::clicked, lookup, [lookup] { lookup->Limpar(); });
  return f;
}

FiltrosPessoa CriarFiltrosPessoa(QWidget* pai, const QString& nomeLookup, const CamposPessoa& campos) {
  // `campos` is const, yet its members are references to pointers, so these assignments write into
  // the caller's fields.
  const FiltrosPessoa f = CriarFiltrosPessoa(pai, nomeLookup);
  campos.inicio = f.inicio;
  campos.fim = f.fim;
  campos.movimento = f.movimento;
  campos.pessoa = f.pessoa;
  campos.limpar = f.limpar;
  return f;
}

void ColocarFiltrosPessoa(QGridLayout* grade, const FiltrosPessoa& f, const QString& rotulo) {
  ColocarComRotulo(grade, f.inicio, QStringLiteral("Data Inicial"), 0, 0);
  ColocarComRotulo(grade, f.fim, QStringLiteral("Data Final"), 0, 1);
  ColocarComRotulo(grade, f.movimento, QStringLiteral("ID do Movimento"), 0, 2);
  ColocarComRotulo(grade, f.pessoa, rotulo, 0, 3);
  grade->addWidget(f.limpar, 1, 4, Qt::AlignBottom);
}

CabecalhoSlip CabecalhoSessao(const QDate& inicio, const QDate& fim) {
  return {NomeFantasiaEmpresa(), Projeto.sUsuario, app::agora(), inicio, fim};
}

void PercorrerLinhas(db::DataSet& dados, const std::function<void(db::DataSet&)>& linha) {
  if (!dados.Active() || dados.IsEmpty()) return;
  const int atual = dados.RecNo();
  dados.DisableControls();
  try {
    for (dados.First(); !dados.Eof(); dados.Next()) linha(dados);
  } catch (...) {
    // The same restoring steps as on the normal path, so a row that throws still leaves each
    // DisableControls matched by one EnableControls.
    dados.setRecNo(atual);
    dados.EnableControls();
    throw;
  }
  dados.setRecNo(atual);
  dados.EnableControls();
}

}  // namespace rel
