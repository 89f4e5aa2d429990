#pragma once
// The NF-e INI form as data. Every section is a table of fields: the model
// field (a path of members from the section's group), the reader's keys in
// precedence (the first key present gives the value, even an empty one; all
// absent give the default), the kind, the reader's default and the key the
// writer writes. One reader (LerCampos) and one writer (EscreverCampos) walk
// every table, so a key read under three names is still written under one.
//
//   const std::vector<CampoIni<TAvulsa>> campos = {
//       Ini<TAvulsa>({"CNPJ"}, "", "CNPJ", &TAvulsa::CNPJ),
//       IniData<TAvulsa>({"dEmi"}, "dEmi", &TAvulsa::dEmi),
//   };
//   LerCampos(SecaoIni{ini, "Avulsa"}, campos, nfe.Avulsa, contexto);
//
// Values the writer writes read back whatever the locale: decimals with ".",
// date-times as "DD/MM/YYYY hh:nn:ss", dates as "DD/MM/YYYY", the zero date
// (no date) as an empty value. Numbered groups are sections with the group's
// position in a fixed width; a list longer than its width allows refuses the
// document before anything is written (ConferirTamanhoLista), so no entry is
// dropped silently and no name collides with an earlier entry's.
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "fiscal/dfe/FormularioIni.h"
#include "fiscal/dfe/TabelaCodigos.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFe.h"
#include "platform/ini/IniAbstrato.h"
#include "platform/money/Currency.h"

namespace vvnNFe {

class TConfiguracoesNFe;

// What a default may depend on besides the group being read.
struct ContextoIni {
  const TConfiguracoesNFe& Configuracoes;
  int Posicao = 0;  // the entry's number in the list being read
};

// A section of the INI being read.
struct SecaoIni {
  const ini::IniAbstrato& ini;
  QString nome;

  // The value of the first key present (an empty value counts); none when
  // every key is absent.
  std::optional<QString> Primeira(std::initializer_list<const char*> chaves) const;
  std::optional<QString> Primeira(const std::vector<const char*>& chaves) const;
  // True when the first present key's value is empty or "FIM", or no key is present.
  bool Fim(std::initializer_list<const char*> chaves, bool fimEncerra = true) const;
  bool Existe() const { return ini.SectionExists(nome); }
};

// A prefix and a position in a fixed width: Numerada("NVE", 1, 3) + "002".
QString Numerada(const QString& prefixo, int n, int largura);
// The first name when a section of that name exists, else the second.
QString SecaoPar(const ini::IniAbstrato& ini, const QString& primeira, const QString& segunda);
// A whole decimal integer (blanks around it allowed); anything else raises the
// conversion error of the form's strictly converted keys.
int TextoParaInteiroEstrito(const QString& texto);
// The writer's decimal text: the shortest that reads back the same, "." as mark.
QString DecimalIni(double v);
QString DecimalIni(const Currency& v);
// The writer's date-time and date; the zero date is an empty value.
QString DataHoraIni(const dfe::DataHora& v);
QString DataIni(const dfe::DataHora& v);

// Refuses a list that has more entries than its numbering can name, naming
// the list, before the writer has written anything.
void ConferirTamanhoLista(const QString& nomeLista, int quantidade, int largura);
inline int MaximoDaLargura(int largura) { return largura >= 3 ? 999 : largura == 2 ? 99 : 9; }

enum class RegraIni {
  Normal,
  Manter,       // reader: left as it was when every key is absent or empty
  SeNaoVazio,   // writer: written only when not empty
  Estrito,      // reader: an integer that does not convert raises
};

template <class T>
struct CampoIni {
  std::vector<const char*> chaves;  // reader keys by precedence; none: not read
  const char* padrao = "";          // the reader's default as the text it would read
  const char* escrita = nullptr;    // the key written; null: not written
  RegraIni regra = RegraIni::Normal;
  std::function<void(T&, const std::optional<QString>& lido, const QString& padrao, bool estrito)> ler;
  std::function<QString(const T&)> escrever;
  // A default computed from the context and the group read so far.
  std::function<QString(const ContextoIni&, const T&)> padraoDe;
  // The writer's condition of a key that is written only sometimes.
  std::function<bool(const T&)> escreverSe;

  CampoIni Se(std::function<bool(const T&)> f) const {
    CampoIni c = *this;
    c.escreverSe = std::move(f);
    return c;
  }
  CampoIni Manter() const { return Com(RegraIni::Manter); }
  CampoIni SeNaoVazio() const { return Com(RegraIni::SeNaoVazio); }
  CampoIni Estrito() const { return Com(RegraIni::Estrito); }
  CampoIni PadraoDe(std::function<QString(const ContextoIni&, const T&)> f) const {
    CampoIni c = *this;
    c.padraoDe = std::move(f);
    return c;
  }

 private:
  CampoIni Com(RegraIni r) const {
    CampoIni c = *this;
    c.regra = r;
    return c;
  }
};

namespace ini_detalhe {

template <class T, class... M>
decltype(auto) Membro(T& objeto, M... caminho) {
  return (objeto.*....*caminho);
}

inline void Converter(QString& destino, const std::optional<QString>& lido, const QString& padrao, bool) {
  destino = lido ? *lido : padrao;
}
void Converter(int& destino, const std::optional<QString>& lido, const QString& padrao, bool estrito);
inline void Converter(double& destino, const std::optional<QString>& lido, const QString& padrao, bool) {
  destino = dfe::TextoParaDecimal(lido.value_or(QString()), dfe::TextoParaDecimal(padrao, 0));
}
inline void Converter(Currency& destino, const std::optional<QString>& lido, const QString& padrao, bool) {
  destino = Currency::DeDouble(dfe::TextoParaDecimal(lido.value_or(QString()), dfe::TextoParaDecimal(padrao, 0)));
}
inline void Converter(dfe::DataHora& destino, const std::optional<QString>& lido, const QString&, bool) {
  destino = dfe::TextoParaDataHora(lido.value_or(QStringLiteral("0")));
}

inline QString Texto(const QString& v) { return v; }
inline QString Texto(int v) { return QString::number(v); }
inline QString Texto(double v) { return DecimalIni(v); }
inline QString Texto(const Currency& v) { return DecimalIni(v); }
inline QString Texto(const dfe::DataHora& v) { return DataHoraIni(v); }

}  // namespace ini_detalhe

// A text, integer, decimal or date-time field, by the member's type.
template <class T, class V, class... M>
CampoIni<T> Ini(std::initializer_list<const char*> chaves, const char* padrao, const char* escrita, V T::*primeiro,
                M... resto) {
  CampoIni<T> c;
  c.chaves.assign(chaves.begin(), chaves.end());
  c.padrao = padrao;
  c.escrita = escrita;
  c.ler = [=](T& t, const std::optional<QString>& lido, const QString& p, bool estrito) {
    ini_detalhe::Converter(ini_detalhe::Membro(t, primeiro, resto...), lido, p, estrito);
  };
  c.escrever = [=](const T& t) { return ini_detalhe::Texto(ini_detalhe::Membro(t, primeiro, resto...)); };
  return c;
}

// A date-time field the writer writes as a date only.
template <class T, class V, class... M>
CampoIni<T> IniData(std::initializer_list<const char*> chaves, const char* escrita, V T::*primeiro, M... resto) {
  CampoIni<T> c = Ini<T>(chaves, "", escrita, primeiro, resto...);
  c.escrever = [=](const T& t) { return DataIni(ini_detalhe::Membro(t, primeiro, resto...)); };
  return c;
}

// A code of an enumeration: read through its table (an unknown text gives
// the table's first value), written as its code text.
template <class T, class E, std::size_t N, class V, class... M>
CampoIni<T> IniCodigo(std::initializer_list<const char*> chaves, const char* padrao, const char* escrita,
                      const CodigoEnum<E> (&tabela)[N], V T::*primeiro, M... resto) {
  CampoIni<T> c;
  c.chaves.assign(chaves.begin(), chaves.end());
  c.padrao = padrao;
  c.escrita = escrita;
  const CodigoEnum<E>(*tab)[N] = &tabela;
  c.ler = [=](T& t, const std::optional<QString>& lido, const QString& p, bool) {
    bool ok = false;
    ini_detalhe::Membro(t, primeiro, resto...) = dfe::StrToEnumerado(ok, lido ? *lido : p, *tab);
  };
  c.escrever = [=](const T& t) { return dfe::EnumeradoToStr(ini_detalhe::Membro(t, primeiro, resto...), *tab); };
  return c;
}

// A key the writer writes from a value of its own (a fixed text, a field
// computed from others); never read.
template <class T>
CampoIni<T> IniEscrita(const char* escrita, std::function<QString(const T&)> valor) {
  CampoIni<T> c;
  c.escrita = escrita;
  c.escrever = std::move(valor);
  return c;
}

template <class T>
void LerCampos(const SecaoIni& s, const std::vector<CampoIni<T>>& campos, T& objeto, const ContextoIni& contexto) {
  for (const CampoIni<T>& c : campos) {
    if (c.chaves.empty() || !c.ler) continue;
    const std::optional<QString> lido = s.Primeira(c.chaves);
    if (c.regra == RegraIni::Manter && (!lido || lido->isEmpty())) continue;
    const QString padrao = c.padraoDe ? c.padraoDe(contexto, objeto) : QString::fromLatin1(c.padrao);
    c.ler(objeto, lido, padrao, c.regra == RegraIni::Estrito);
  }
}

template <class T>
void EscreverCampos(ini::IniAbstrato& ini, const QString& secao, const std::vector<CampoIni<T>>& campos,
                    const T& objeto) {
  for (const CampoIni<T>& c : campos) {
    if (!c.escrita || (c.escreverSe && !c.escreverSe(objeto))) continue;
    const QString v = c.escrever(objeto);
    if (c.regra == RegraIni::SeNaoVazio && v.isEmpty()) continue;
    ini.WriteString(secao, QString::fromLatin1(c.escrita), v);
  }
}

// A numbered list: section prefix (the reader's pair, the
// writer's name), the width of its own number, the reader's end test and the
// writer's rule.
enum class EscritaLista { Todas, AtePrimeiroVazio, PulaVazio };

template <class E>
struct ListaIni {
  const char* nome;        // named when the list is too long
  const char* leitura;     // the reader's section prefix
  const char* alternativa; // the reader's second name, or null
  const char* escrita;     // the writer's prefix
  int largura;
  std::function<bool(const SecaoIni&)> fim;
  EscritaLista regra;
  std::function<bool(const E&)> vazio;  // the entry the writer's rule looks at
  std::vector<CampoIni<E>> campos;
};

inline std::function<bool(const SecaoIni&)> FimSe(std::initializer_list<const char*> chaves, bool fimEncerra) {
  std::vector<const char*> v(chaves);
  return [v, fimEncerra](const SecaoIni& s) {
    const std::optional<QString> lido = s.Primeira(v);
    return !lido || lido->isEmpty() || (fimEncerra && *lido == QLatin1String("FIM"));
  };
}

// A single group is read when its leading key is present, non-empty and not "FIM".
inline bool Presente(const SecaoIni& s, const char* chave) { return !s.Fim({chave}, true); }

inline QString Prefixo(const char* p) { return QString::fromLatin1(p); }

template <class E, class Lista>
void LerLista(const ini::IniAbstrato& ini, const ListaIni<E>& d, const QString& sufixo, Lista& lista,
              const ContextoIni& contexto, const std::function<void(E&, const QString&)>& depois = {}) {
  for (int m = 1; m <= MaximoDaLargura(d.largura); ++m) {
    const QString numero = sufixo + Numerada(QString(), m, d.largura);
    const QString nome = d.alternativa ? SecaoPar(ini, Prefixo(d.leitura) + numero, Prefixo(d.alternativa) + numero)
                                       : Prefixo(d.leitura) + numero;
    const SecaoIni s{ini, nome};
    if (d.fim(s)) break;
    E& e = lista.New();
    LerCampos(s, d.campos, e, ContextoIni{contexto.Configuracoes, m});
    if (depois) depois(e, numero);
  }
}

template <class E, class Lista>
void EscreverLista(ini::IniAbstrato& ini, const ListaIni<E>& d, const QString& sufixo, const Lista& lista,
                   const std::function<void(const E&, const QString&)>& depois = {}) {
  int m = 0;
  for (const E& e : lista) {
    ++m;
    const bool vazio = d.vazio && d.vazio(e);
    if (vazio && d.regra == EscritaLista::AtePrimeiroVazio) break;
    if (vazio && d.regra == EscritaLista::PulaVazio) continue;
    const QString numero = sufixo + Numerada(QString(), m, d.largura);
    EscreverCampos(ini, Prefixo(d.escrita) + numero, d.campos, e);
    if (depois) depois(e, numero);
  }
}

// Refuses a list longer than its numbering (ConferirTamanhoLista), named by `nome`.
template <class E, class Lista>
void ConferirListaIni(const ListaIni<E>& d, const Lista& lista, const QString& nome) {
  ConferirTamanhoLista(nome, lista.Count(), d.largura);
}

// The groups the form reads and writes around the head and the items' own
// sections: an item's tax sections (after its sub-groups), and the document's
// closing groups (totals, transport, billing, payment and the rest). Each
// writer step is called in the form's section order; the downloaders
// (autXML) are written between the transport and the trailers.
void LerImpostosItemIni(const ini::IniAbstrato& ini, TDetCollectionItem& item, int n, const ContextoIni& contexto);
void GerarImpostosItemIni(ini::IniAbstrato& ini, const TDetCollectionItem& item, int n, const TNFe& nfe);
void LerGruposFinaisIni(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto);
void GerarTotaisETransporteIni(ini::IniAbstrato& ini, const TNFe& nfe);
void GerarGruposFinaisIni(ini::IniAbstrato& ini, const TNFe& nfe);
// The closing groups' lists against their numbering (ConferirTamanhoLista).
void ConferirListasFinaisIni(const TNFe& nfe);

// The items (NFeIniItens.cpp).
void LerItensIni(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto);
void GerarItensIni(ini::IniAbstrato& ini, const TNFe& nfe);
void ConferirListasItensIni(const TNFe& nfe);

}  // namespace vvnNFe
