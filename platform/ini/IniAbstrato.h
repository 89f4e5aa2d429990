#pragma once
// An ini object a routine reads and writes without knowing where it lives: a
// profile file (IniFile), a file composed in memory (IniComposto) or a text
// held only in memory (IniMemoria). The fiscal components save their settings
// to one the caller gives them.
//
//   ini::IniFile arquivo(caminho);
//   ini::IniSobre<ini::IniFile> ini(arquivo);
//   configuracoes.GravarIni(ini);
//
// Names match without regard to letter case. Integers are decimal text;
// Booleans are written "1" / "0" and any non-zero integer reads as true; an
// absent key, or a value that does not convert, yields the default given.
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/ini/IniFile.h"

namespace ini {

class IniAbstrato {
 public:
  virtual ~IniAbstrato() = default;

  virtual QString ReadString(const QString& section, const QString& key, const QString& def) const = 0;
  virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
  virtual bool ValueExists(const QString& section, const QString& key) const = 0;
  // Key names of the section, in the text's order.
  virtual QStringList ReadSection(const QString& section) const = 0;
  // A section exists when it holds at least one key.
  bool SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

  int ReadInteger(const QString& section, const QString& key, int def) const {
    const auto v = ParseInteger(ReadString(section, key, QString()));
    return v ? *v : def;
  }
  bool ReadBool(const QString& section, const QString& key, bool def) const {
    const auto v = ParseInteger(ReadString(section, key, QString()));
    return v ? *v != 0 : def;
  }
  void WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
  }
  void WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
  }
};

// The interface over a profile file or a composed one, which the caller keeps.
template <class Ini>
class IniSobre final : public IniAbstrato {
 public:
  explicit IniSobre(Ini& ini) : ini_(ini) {}
  QString ReadString(const QString& section, const QString& key, const QString& def) const override {
    return ini_.ReadString(section, key, def);
  }
  void WriteString(const QString& section, const QString& key, const QString& value) override {
    ini_.WriteString(section, key, value);
  }
  bool ValueExists(const QString& section, const QString& key) const override { return ini_.ValueExists(section, key); }
  QStringList ReadSection(const QString& section) const override { return ini_.ReadSection(section); }

 private:
  Ini& ini_;
};

// An ini text held in memory, never written to disk. Lines are read as a
// profile file's are; the first spelling of a name stays, and so does the
// first of two equal keys of a section.
class IniMemoria final : public IniAbstrato {
 public:
  explicit IniMemoria(const QString& fileName = QString()) : fileName_(fileName) {}

  // The name it stands for (nothing is read from or written to it).
  const QString& FileName() const { return fileName_; }
  // Replaces the whole content by the lines of a text.
  void SetStrings(const QStringList& linhas);
  void Clear() {
    secoes_.clear();
    indice_.clear();
  }

  QString ReadString(const QString& section, const QString& key, const QString& def) const override;
  void WriteString(const QString& section, const QString& key, const QString& value) override;
  bool ValueExists(const QString& section, const QString& key) const override;
  QStringList ReadSection(const QString& section) const override;
  // Section names in the text's order.
  QStringList ReadSections() const;

 private:
  struct Valor {
    QString chave;
    QString valor;
  };
  struct Secao {
    QString nome;
    QList<Valor> valores;
  };
  Secao* secao(const QString& nome);
  const Secao* secao(const QString& nome) const;
  Secao& novaSecao(const QString& nome);
  static const Valor* valor(const Secao& s, const QString& chave);

  QString fileName_;
  QList<Secao> secoes_;
  // Position of each section by its case-folded name: a form of a few
  // hundred items holds thousands of sections.
  QHash<QString, qsizetype> indice_;
};

}  // namespace ini
