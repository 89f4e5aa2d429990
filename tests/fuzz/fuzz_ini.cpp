// The ini reader and writer: any file, then one write. The written value reads
// back as written (after the writer's line-break rule and the reader's trim and
// quote rules) and every other key reads as it did before the write.
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include "fuzz_apoio.h"
#include "platform/ini/IniFile.h"

namespace {

// In memory when the system has a memory file system: each run writes the file.
QString arquivo() {
  static QTemporaryDir pasta(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kv-fuzz-ini-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/kv-fuzz-ini-XXXXXX"));
  return pasta.filePath(QStringLiteral("fuzz.ini"));
}

struct Valor {
  QString secao, chave, valor;
};

QList<Valor> tudo(const ini::IniFile& f) {
  QList<Valor> v;
  for (const QString& s : f.ReadSections())
    for (const QString& k : f.ReadSection(s)) v.append({s, k, f.ReadString(s, k, QStringLiteral("\x01"))});
  return v;
}

bool mesmoNome(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool branco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// What the reader gives for a value the writer was handed.
QString lido(QString v) {
  v.replace(QLatin1String("\r\n"), QLatin1String(" "));
  v.replace(QLatin1Char('\r'), QLatin1Char(' '));
  v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  qsizetype b = 0, e = v.size();
  while (b < e && branco(v[b])) ++b;
  while (e > b && branco(v[e - 1])) --e;
  v = v.mid(b, e - b);
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  FuzzedDataProvider d(dados, tamanho);
  const QString secao = textoDe(d, 24);
  const QString chave = textoDe(d, 24);
  const QString valor = textoDe(d, 64);
  const std::string conteudo = d.ConsumeRemainingBytesAsString();
  {
    QFile f(arquivo());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(conteudo.data(), static_cast<qint64>(conteudo.size()));
  }
  ini::IniFile ini(arquivo());
  const auto antes = tudo(ini);
  try {
    ini.WriteString(secao, chave, valor);
  } catch (const ini::IniError&) {
    // refused names: the file stays as it was
    QFile f(arquivo());
    FUZZ_EXIGE(f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray::fromStdString(conteudo), "arquivo mudou");
    return 0;
  }
  FUZZ_EXIGE(ini.ReadString(secao, chave, QStringLiteral("\x01")) == lido(valor), "valor gravado lido de volta");
  for (const Valor& v : antes) {
    if (mesmoNome(v.secao, secao) && mesmoNome(v.chave, chave)) continue;
    FUZZ_EXIGE(ini.ReadString(v.secao, v.chave, QStringLiteral("\x01")) == v.valor, "outra chave mudou");
  }
  return 0;
}
