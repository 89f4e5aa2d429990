#include "platform/ini/IniAbstrato.h"

namespace ini {

namespace {
bool mesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

void IniMemoria::SetStrings(const QStringList& linhas) {
  Clear();
  Secao* atual = nullptr;
  for (const QString& linha : linhas) {
    if (const auto nome = SectionOfLine(linha)) {
      atual = secao(*nome);
      if (!atual) atual = &novaSecao(*nome);
      continue;
    }
    if (!atual) continue;  // lines before the first section hold nothing
    const auto chave = KeyOfLine(linha);
    if (!chave || valor(*atual, *chave)) continue;
    atual->valores.append(Valor{*chave, ValueOfLine(linha)});
  }
}

IniMemoria::Secao* IniMemoria::secao(const QString& nome) {
  const qsizetype i = indice_.value(nome.toCaseFolded(), -1);
  return i < 0 ? nullptr : &secoes_[i];
}

IniMemoria::Secao& IniMemoria::novaSecao(const QString& nome) {
  indice_.insert(nome.toCaseFolded(), secoes_.size());
  secoes_.append(Secao{nome, {}});
  return secoes_.last();
}

const IniMemoria::Secao* IniMemoria::secao(const QString& nome) const {
  return const_cast<IniMemoria*>(this)->secao(nome);
}

const IniMemoria::Valor* IniMemoria::valor(const Secao& s, const QString& chave) {
  for (const Valor& v : s.valores)
    if (mesmoNome(v.chave, chave)) return &v;
  return nullptr;
}

QString IniMemoria::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Secao* s = secao(section);
  const Valor* v = s ? valor(*s, key) : nullptr;
  return v ? v->valor : def;
}

void IniMemoria::WriteString(const QString& section, const QString& key, const QString& value) {
  CheckNames(fileName_, section, key);
  Secao* s = secao(section);
  if (!s) s = &novaSecao(section);
  if (Valor* v = const_cast<Valor*>(valor(*s, key))) {
    v->valor = ValueAsRead(value);
    return;
  }
  s->valores.append(Valor{key, ValueAsRead(value)});
}

bool IniMemoria::ValueExists(const QString& section, const QString& key) const {
  const Secao* s = secao(section);
  return s && valor(*s, key);
}

QStringList IniMemoria::ReadSection(const QString& section) const {
  QStringList r;
  if (const Secao* s = secao(section))
    for (const Valor& v : s->valores) r.append(v.chave);
  return r;
}

QStringList IniMemoria::ReadSections() const {
  QStringList r;
  for (const Secao& s : secoes_) r.append(s.nome);
  return r;
}

}  // namespace ini
