#include "fiscal/dfe/Conversao.h"

#include "fiscal/dfe/Excecoes.h"

namespace dfe {

static_assert(std::size(tabTpEventoCodigo) == 78 && std::size(tabSchemaDFe) == 15 && std::size(tabUF) == 27);

int SiglaUFToCodigoUF(const QString& sigla) {
  for (const UFCodigo& uf : tabUF)
    if (sigla == QLatin1StringView(uf.sigla)) return uf.codigo;
  return -1;
}

QString CodigoUFToSiglaUF(int codigo) {
  for (const UFCodigo& uf : tabUF)
    if (uf.codigo == codigo) return QString::fromLatin1(uf.sigla);
  return QString();
}

TSchemaDFe StrToSchemaDFe(const QString& s) {
  const qsizetype p = s.indexOf(QLatin1Char('_'));
  QString nome = p < 0 ? s : s.left(p);
  if (!nome.startsWith(QLatin1StringView("sch"))) nome.prepend(QLatin1StringView("sch"));
  for (const CodigoEnum<TSchemaDFe>& linha : tabSchemaDFe)
    if (nome == QLatin1StringView(linha.texto)) return linha.valor;
  throw EVUVeDFeException(QStringLiteral("\"%1\" não é um valor TSchemaDFe válido.").arg(nome));
}

// The code table lists every value once, in declaration order.
QString TpEventoToStr(TvvnTpEvento v) {
  return v < std::size(tabTpEventoCodigo) ? QString::fromLatin1(tabTpEventoCodigo[v].texto) : QString();
}

void TRegistroEventosDFe::Registrar(const TStrToTpEvento& conversor, const QString& nomeDFe) {
  const QString nome = nomeDFe.toUpper();
  for (const TStrToTpEventoDFe& r : lista_)
    if (r.NomeDFe == nome) return;
  lista_.push_back({nome, conversor});
}

TvvnTpEvento TRegistroEventosDFe::Converter(bool& ok, const QString& s, const QString& nomeDFe) const {
  const QString nome = nomeDFe.toUpper();
  TvvnTpEvento resultado = teNaoMapeado;
  for (const TStrToTpEventoDFe& r : lista_)
    if (r.NomeDFe == nome) resultado = r.StrToTpEventoMethod(ok, s);
  return resultado;
}

TRegistroEventosDFe& RegistroEventosDFe() {
  static TRegistroEventosDFe registro;
  return registro;
}

void RegistrarStrToTpEventoDFe(const TStrToTpEvento& conversor, const QString& nomeDFe) {
  RegistroEventosDFe().Registrar(conversor, nomeDFe);
}

TvvnTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& nomeDFe) {
  return RegistroEventosDFe().Converter(ok, s, nomeDFe);
}

}  // namespace dfe
