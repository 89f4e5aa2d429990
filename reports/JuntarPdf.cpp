/*
 * Joins PDFs by splicing bytes: a small tokenizer finds a part's objects and the spans of the
 * references in them, and the joiner copies those objects with new numbers written in. A part is
 * read from its end, through startxref, the cross-reference table and the trailer, to the objects
 * and the page tree. What is found is kept as offsets into the part's own buffer, so that buffer
 * must stay as it is until the join is done. Joining settles the new numbers before writing,
 * because an object may refer to one written later. Input that does not parse ends in an exception
 * from falha.
 */
#include "reports/JuntarPdf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace rel {

namespace {

[[noreturn]] void falha(const std::string& oque) { throw std::runtime_error("PDF em partes: " + oque); }

bool branco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool delimitador(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

// One token of the PDF syntax, as the bytes [inicio, fim) of the file.
struct Token {
  enum Tipo { Fim, Numero, Nome, Texto, Palavra, AbreDicionario, FechaDicionario, AbreLista, FechaLista };
  Tipo tipo = Fim;
  // For the token at the end of the data fim stays 0, so the span has a meaning only when tipo is
  // not Fim.
  qsizetype inicio = 0, fim = 0;
};

// A cursor over bytes it does not own: it keeps a raw pointer, so the QByteArray must outlive it
// unmodified. The position is its one changing state, which lets lerValor look ahead and step back
// with irPara.
class Leitor {
 public:
  Leitor(const QByteArray& dados, qsizetype pos) : d_(dados.constData()), n_(dados.size()), p_(pos) {}

  qsizetype pos() const { return p_; }
  void irPara(qsizetype p) { p_ = p; }
  QByteArray texto(const Token& t) const { return QByteArray(d_ + t.inicio, t.fim - t.inicio); }
  // Tells an object or generation number from other numbers: 12 passes, while -12, +12 and 12.0 do
  // not.
  bool inteiroSemSinal(const Token& t) const {
    if (t.tipo != Token::Numero) return false;
    for (qsizetype i = t.inicio; i < t.fim; ++i)
      if (d_[i] < '0' || d_[i] > '9') return false;
    return true;
  }

  Token proximo() {
    pularBrancos();
    Token t;
    t.inicio = p_;
    if (p_ >= n_) return t;
    const char c = d_[p_];
    if (c == '(') {
      lerTexto();
      t.tipo = Token::Texto;
    } else if (c == '<') {
      // One byte of look-ahead decides: "<</A 1>>" opens a dictionary, while "<4142>" is a single
      // hexadecimal text.
      if (p_ + 1 < n_ && d_[p_ + 1] == '<') {
        p_ += 2;
        t.tipo = Token::AbreDicionario;
      } else {
        while (p_ < n_ && d_[p_] != '>') ++p_;
        if (p_ >= n_) falha("texto hexadecimal sem fim");
        ++p_;
        t.tipo = Token::Texto;
      }
    } else if (c == '>') {
      if (p_ + 1 >= n_ || d_[p_ + 1] != '>') falha("'>' solto");
      p_ += 2;
      t.tipo = Token::FechaDicionario;
    } else if (c == '[' || c == ']') {
      ++p_;
      t.tipo = c == '[' ? Token::AbreLista : Token::FechaLista;
    } else if (c == '/') {
      ++p_;
      while (p_ < n_ && !branco(d_[p_]) && !delimitador(d_[p_])) ++p_;
      // The slash stays in the token, so keys are looked up as "/Length", not "Length".
      t.tipo = Token::Nome;
    } else if (c == '{' || c == '}' || c == ')') {
      // Taken as one-byte words so that the position still advances over them.
      ++p_;
      t.tipo = Token::Palavra;
    } else {
      while (p_ < n_ && !branco(d_[p_]) && !delimitador(d_[p_])) ++p_;
      // t.fim is not set yet at this point; numero takes p_ as the token's end.
      t.tipo = numero(t) ? Token::Numero : Token::Palavra;
    }
    t.fim = p_;
    return t;
  }

  bool eh(const Token& t, const char* palavra) const {
    const size_t n = std::strlen(palavra);
    return t.tipo != Token::Fim && static_cast<size_t>(t.fim - t.inicio) == n &&
           std::memcmp(d_ + t.inicio, palavra, n) == 0;
  }
  // A whole number (an object's number, a count, a length).
  long long inteiro(const Token& t) const {
    // The whole token must be used up: 12 and -3 are read, but 12.5 stops at the point and raises,
    // as does a value too large for long long.
    long long v = 0;
    const auto r = std::from_chars(d_ + t.inicio, d_ + t.fim, v);
    if (t.tipo != Token::Numero || r.ec != std::errc() || r.ptr != d_ + t.fim) falha("número inteiro esperado");
    return v;
  }

 private:
  void pularBrancos() {
    while (p_ < n_) {
      if (branco(d_[p_])) {
        ++p_;
      } else if (d_[p_] == '%') {
        while (p_ < n_ && d_[p_] != '\n' && d_[p_] != '\r') ++p_;
      } else {
        break;
      }
    }
  }
  // Brackets nest: in "(a(b)c)" nivel goes 1, 2, 1, 0, and the text ends at the last bracket, not
  // at the first closing one.
  void lerTexto() {
    int nivel = 0;
    for (; p_ < n_; ++p_) {
      const char c = d_[p_];
      if (c == '\\') {
        // Together with the loop's own step this passes over the escaped character, so "\)" does
        // not close the text.
        ++p_;
      } else if (c == '(') {
        ++nivel;
      } else if (c == ')' && --nivel == 0) {
        ++p_;
        return;
      }
    }
    falha("texto sem fim");
  }
  // Signs count at the front only and a digit is required: "-.5" is a number, while "-", "." and
  // "1-2" are words.
  bool numero(const Token& t) const {
    qsizetype i = t.inicio;
    if (i < p_ && (d_[i] == '+' || d_[i] == '-')) ++i;
    bool algarismo = false;
    for (; i < p_; ++i) {
      if (d_[i] >= '0' && d_[i] <= '9')
        algarismo = true;
      else if (d_[i] != '.')
        return false;
    }
    return algarismo;
  }

  const char* d_;
  qsizetype n_;
  qsizetype p_;
};

// A reference "N G R" inside an object's value.
struct Referencia {
  // From the first digit of N to just after R: exactly the bytes the joiner replaces.
  qsizetype inicio, fim;
  int numero;
};

// One object of a part: "N 0 obj", its value (with the references found in
// it) and, for a stream, its bytes, up to and including "endobj".
struct Objeto {
  int numero = 0;
  qsizetype offset = 0;  // where "N 0 obj" begins
  qsizetype valor = 0;  // just after "obj"
  qsizetype fim = 0;    // just after "endobj"
  // In file order, since lerValor reads from left to right; the joiner walks them with a single
  // index and relies on it.
  std::vector<Referencia> referencias;
  // Spans of the value's entries at the dictionary's first level, by key
  // (the value's tokens; a list from its '[' to its ']').
  std::map<QByteArray, std::pair<qsizetype, qsizetype>> entradas;
};

// Reads one value that begins with `t`, noting the references in it and,
// for the object's own dictionary, the span of each entry's value; returns
// where the value ends.
qsizetype lerValor(Leitor& l, const Token& t, Objeto& o, bool primeiroNivel) {
  switch (t.tipo) {
    case Token::Numero: {
      // A reference: two whole numbers and R.
      const qsizetype depois = l.pos();
      // Looks two tokens ahead. In "[0 0 595 842]" the third token is 595, not R, so the reader
      // returns to just after the first 0, which stands alone. In "[4 0 R]" the three tokens
      // become one reference to object 4.
      const Token g = l.proximo();
      if (l.inteiroSemSinal(t) && g.tipo == Token::Numero && l.inteiroSemSinal(g)) {
        const Token r = l.proximo();
        if (l.eh(r, "R")) {
          o.referencias.push_back({t.inicio, r.fim, static_cast<int>(l.inteiro(t))});
          return r.fim;
        }
      }
      l.irPara(depois);
      return t.fim;
    }
    case Token::AbreDicionario:
      for (;;) {
        const Token k = l.proximo();
        if (k.tipo == Token::FechaDicionario) return k.fim;
        if (k.tipo != Token::Nome) falha("chave de dicionário esperada");
        const Token v = l.proximo();
        // Nested values are read with false, so a /Length or /Kids deeper down cannot pass for the
        // object's own; references at any depth are still noted.
        const qsizetype fim = lerValor(l, v, o, false);
        if (primeiroNivel) o.entradas[l.texto(k)] = {v.inicio, fim};
      }
    case Token::AbreLista:
      for (;;) {
        const Token v = l.proximo();
        if (v.tipo == Token::FechaLista) return v.fim;
        lerValor(l, v, o, false);
      }
    // Without this the list loop would receive Fim again and again and not end.
    case Token::Fim: falha("objeto sem fim");
    case Token::FechaDicionario:
    case Token::FechaLista: falha("fecho sem abertura");
    case Token::Nome:
    case Token::Texto:
    case Token::Palavra: break;
  }
  return t.fim;
}

// Reads the object at `offset`; `comprimento` gives the length of a stream
// given by reference.
Objeto lerObjeto(const QByteArray& d, qsizetype offset, const std::function<long long(int)>& comprimento) {
  Leitor l(d, offset);
  Objeto o;
  o.offset = offset;
  // The declarators are initialised from left to right, so these are the number, the generation
  // and "obj".
  const Token n = l.proximo(), g = l.proximo(), obj = l.proximo();
  if (!l.inteiroSemSinal(n) || !l.inteiroSemSinal(g) || !l.eh(obj, "obj")) falha("objeto esperado");
  o.numero = static_cast<int>(l.inteiro(n));
  o.valor = obj.fim;
  lerValor(l, l.proximo(), o, true);
  const Token t = l.proximo();
  if (l.eh(t, "endobj")) {
    o.fim = t.fim;
    return o;
  }
  if (!l.eh(t, "stream")) falha("endobj esperado");
  // The stream's bytes, by its /Length.
  auto it = o.entradas.find("/Length");
  if (it == o.entradas.end()) falha("stream sem /Length");
  long long tamanho = 0;
  // "/Length 8 0 R" is told from a plain number by a noted reference that begins exactly where the
  // entry's value begins.
  const auto ref = std::find_if(o.referencias.begin(), o.referencias.end(),
                                [&](const Referencia& r) { return r.inicio == it->second.first; });
  if (ref != o.referencias.end()) {
    tamanho = comprimento(ref->numero);
  } else {
    Leitor v(d, it->second.first);
    tamanho = v.inteiro(v.proximo());
  }
  // The line break after "stream" is not part of the data and is not counted in the length.
  qsizetype p = t.fim;
  if (p < d.size() && d[p] == '\r') ++p;
  if (p < d.size() && d[p] == '\n') ++p;
  // Comparing with the bytes left, instead of adding to p, keeps a huge length from overflowing.
  if (tamanho < 0 || tamanho > d.size() - p) falha("stream fora do arquivo");
  // The data is jumped over, not tokenized: it may hold any bytes, even the word "endobj".
  Leitor resto(d, p + static_cast<qsizetype>(tamanho));
  const Token fimStream = resto.proximo(), fimObjeto = resto.proximo();
  if (!resto.eh(fimStream, "endstream") || !resto.eh(fimObjeto, "endobj")) falha("stream sem endstream");
  o.fim = fimObjeto.fim;
  return o;
}

}  // namespace

// A part as QPdfWriter wrote it: its cross-reference table and trailer.
struct PartePdf::Dados {
  QByteArray pdf;
  std::map<int, qsizetype> offsets;  // the objects in use, by number
  // -1 stands for absent. After lerParte only info can still be -1; a missing catalogue or page
  // tree raises.
  int info = -1, raiz = -1, paginas = -1;
  std::vector<int> filhas;  // the page tree's kids, in order
  long long contagem = 0;   // pages under the tree
  std::map<int, Objeto> objetos;
};

namespace {

using Parte = PartePdf::Dados;

void lerParte(Parte& p) {
  const QByteArray& d = p.pdf;
  const qsizetype sx = d.lastIndexOf("startxref");
  if (!d.startsWith("%PDF-") || sx < 0) falha("não é um PDF");
  // 9 is the length of "startxref"; the number after it is where the table begins.
  Leitor l(d, sx + 9);
  const qsizetype xref = static_cast<qsizetype>(l.inteiro(l.proximo()));
  if (xref <= 0 || xref >= d.size()) falha("tabela de referências fora do arquivo");
  Leitor x(d, xref);
  if (!x.eh(x.proximo(), "xref")) falha("tabela de referências esperada");
  Token t = x.proximo();
  // The table comes in sections: "0 3" and three entries describe objects 0, 1 and 2. The first
  // token that is not a number ends it.
  while (t.tipo == Token::Numero) {
    const long long primeiro = x.inteiro(t), quantos = x.inteiro(x.proximo());
    for (long long i = 0; i < quantos; ++i) {
      const long long offset = x.inteiro(x.proximo());
      x.proximo();  // generation
      const Token uso = x.proximo();
      // Free entries are accepted but not kept, so offsets holds only objects that can be read.
      if (x.eh(uso, "n")) p.offsets[static_cast<int>(primeiro + i)] = static_cast<qsizetype>(offset);
      else if (!x.eh(uso, "f")) falha("entrada da tabela de referências");
    }
    t = x.proximo();
  }
  if (!x.eh(t, "trailer")) falha("trailer esperado");
  // The trailer: /Root and /Info; an appended update (/Prev) or a
  // cross-reference stream is not this plain form.
  auto valorDe = [&](const Objeto& o, const char* chave) -> int {
    // An absent key gives -1, while a key whose value is not a reference raises.
    auto it = o.entradas.find(chave);
    if (it == o.entradas.end()) return -1;
    for (const Referencia& r : o.referencias)
      if (r.inicio == it->second.first) return r.numero;
    falha(std::string("referência esperada em ") + chave);
  };
  {
    Objeto o;
    const Token dic = x.proximo();
    if (dic.tipo != Token::AbreDicionario) falha("dicionário do trailer esperado");
    lerValor(x, dic, o, true);
    if (o.entradas.count("/Prev") || o.entradas.count("/XRefStm") || o.entradas.count("/Encrypt"))
      falha("PDF com atualização, stream de referências ou cifra");
    p.raiz = valorDe(o, "/Root");
    p.info = valorDe(o, "/Info");
  }
  // Reads the length straight from the buffer, because p.objetos is still being filled and the
  // length's object may come after its stream.
  auto comprimento = [&](int numero) -> long long {
    auto it = p.offsets.find(numero);
    if (it == p.offsets.end()) falha("comprimento de stream ausente");
    Leitor v(d, it->second);
    v.proximo();
    v.proximo();
    if (!v.eh(v.proximo(), "obj")) falha("objeto esperado");
    return v.inteiro(v.proximo());
  };
  for (const auto& [numero, offset] : p.offsets) {
    if (offset <= 0 || offset >= d.size()) falha("objeto fora do arquivo");
    Objeto o = lerObjeto(d, offset, comprimento);
    // The number written at the offset must agree with the table, since later steps look objects
    // up by either one.
    if (o.numero != numero) falha("objeto fora do lugar");
    p.objetos.emplace(numero, std::move(o));
  }
  auto objeto = [&](int numero) -> const Objeto& {
    auto it = p.objetos.find(numero);
    if (it == p.objetos.end()) falha("objeto ausente");
    return it->second;
  };
  if (p.raiz < 0) falha("sem catálogo");
  p.paginas = valorDe(objeto(p.raiz), "/Pages");
  if (p.paginas < 0) falha("catálogo sem páginas");
  const Objeto& arvore = objeto(p.paginas);
  auto kids = arvore.entradas.find("/Kids");
  auto count = arvore.entradas.find("/Count");
  if (kids == arvore.entradas.end() || count == arvore.entradas.end()) falha("árvore de páginas sem /Kids ou /Count");
  // Only references inside the span of /Kids are pages; others in the same dictionary are passed
  // over.
  for (const Referencia& r : arvore.referencias)
    if (r.inicio >= kids->second.first && r.fim <= kids->second.second) p.filhas.push_back(r.numero);
  Leitor c(d, count->second.first);
  p.contagem = c.inteiro(c.proximo());
}

void escreverNumero(QByteArray& s, long long v) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room. It writes
  // no terminator, hence the explicit length below.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  s.append(b, r.ptr - b);
}

}  // namespace

PartePdf::PartePdf(QByteArray pdf) : d_(std::make_unique<Dados>()) {
  // Stored before reading, because the offsets lerParte records are positions in this buffer.
  d_->pdf = std::move(pdf);
  lerParte(*d_);
}
// Defined here because unique_ptr needs the complete Dados to destroy it, and the header only
// declares it.
PartePdf::~PartePdf() = default;
PartePdf::PartePdf(PartePdf&&) noexcept = default;
PartePdf& PartePdf::operator=(PartePdf&&) noexcept = default;

QByteArray JuntarPdfs(const std::vector<QByteArray>& partes) {
  std::vector<PartePdf> lidas;
  lidas.reserve(partes.size());
  for (const QByteArray& d : partes) lidas.emplace_back(d);
  return JuntarPdfs(lidas);
}

QByteArray JuntarPdfs(const std::vector<PartePdf>& partes) {
  if (partes.empty()) falha("nenhuma parte");
  if (partes.size() == 1) return partes.front().dados().pdf;
  std::vector<const Parte*> pp;
  for (const PartePdf& p : partes) pp.push_back(&p.dados());
  auto parte = [&](size_t k) -> const Parte& { return *pp[k]; };

  // New numbers: the first part keeps its own; each other part's objects
  // follow, but for its information and catalogue (dropped) and its page
  // tree (the first part's).
  std::vector<std::map<int, int>> numeros(pp.size());
  // If the first part's highest number is 10, new numbers start at 11. For a second part with
  // information 1, catalogue 2, page tree 3 and other objects 4 and 5, 4 becomes 11, 5 becomes 12
  // and 3 becomes the first part's tree.
  int proximo = parte(0).offsets.empty() ? 1 : parte(0).offsets.rbegin()->first + 1;
  for (const auto& [n, offset] : parte(0).offsets) numeros[0][n] = n;
  for (size_t k = 1; k < pp.size(); ++k)
    for (const auto& [n, offset] : parte(k).offsets) {
      if (n == parte(k).info || n == parte(k).raiz) continue;
      // The tree is mapped rather than dropped, so that the /Parent of a copied page leads to the
      // joined tree.
      numeros[k][n] = n == parte(k).paginas ? parte(0).paginas : proximo++;
    }
  std::vector<int> filhas;
  long long contagem = 0;
  for (size_t k = 0; k < pp.size(); ++k) {
    for (int f : parte(k).filhas) {
      auto it = numeros[k].find(f);
      if (it == numeros[k].end()) falha("página ausente");
      filhas.push_back(it->second);
    }
    contagem += parte(k).contagem;
  }

  qsizetype tamanho = 0;
  for (const Parte* p : pp) tamanho += p->pdf.size();
  QByteArray s;
  s.reserve(tamanho + 64 * static_cast<qsizetype>(filhas.size()) + 4096);
  // The header as the first part has it ("%PDF-1.4" and its binary comment).
  {
    // The map is ordered by number, not by place, so the earliest object has to be searched for.
    qsizetype primeiro = parte(0).pdf.size();
    for (const auto& [n, offset] : parte(0).offsets) primeiro = std::min(primeiro, offset);
    s.append(parte(0).pdf.constData(), primeiro);
  }
  // Indexed by new number; -1 marks a number nothing was written for.
  std::vector<qsizetype> offsets(static_cast<size_t>(proximo), -1);

  for (size_t k = 0; k < pp.size(); ++k) {
    const QByteArray& d = parte(k).pdf;
    // In the order the part wrote them.
    std::vector<const Objeto*> ordem;
    // A later part's tree has a new number, but it is the first part's: writing it would define
    // that object twice.
    for (const auto& [n, o] : parte(k).objetos)
      if (numeros[k].count(n) && !(k > 0 && n == parte(k).paginas)) ordem.push_back(&o);
    std::sort(ordem.begin(), ordem.end(), [](const Objeto* a, const Objeto* b) { return a->offset < b->offset; });
    for (const Objeto* o : ordem) {
      const int novo = numeros[k][o->numero];
      // Taken before the number is written, since the table must point at the start of "N 0 obj".
      offsets[static_cast<size_t>(novo)] = s.size();
      escreverNumero(s, novo);
      s += " 0 obj";
      // The page tree: every part's pages.
      qsizetype kidsInicio = -1, kidsFim = -1, countInicio = -1, countFim = -1;
      if (k == 0 && o->numero == parte(0).paginas) {
        const auto& kids = o->entradas.at("/Kids");
        const auto& count = o->entradas.at("/Count");
        kidsInicio = kids.first;
        kidsFim = kids.second;
        countInicio = count.first;
        countFim = count.second;
      }
      // The old "N 0 obj" is left behind; copying starts just after it and runs through "endobj",
      // stream included.
      qsizetype p = o->valor;
      auto copiarAte = [&](qsizetype ate) {
        if (ate > p) s.append(d.constData() + p, ate - p);
        p = std::max(p, ate);
      };
      size_t r = 0;
      while (p < o->fim) {
        // The next place to change: a reference, the kids or the count.
        qsizetype prox = o->fim;
        if (r < o->referencias.size()) prox = std::min(prox, o->referencias[r].inicio);
        // The start is -1 outside the page tree and falls behind p once the list is replaced, so
        // in both cases it is ignored.
        if (kidsInicio >= p) prox = std::min(prox, kidsInicio);
        if (countInicio >= p) prox = std::min(prox, countInicio);
        copiarAte(prox);
        if (p >= o->fim) break;
        if (p == kidsInicio) {
          s += "[\n";
          for (int f : filhas) {
            escreverNumero(s, f);
            s += " 0 R\n";
          }
          s += "]";
          // The references of the old list are skipped as well; otherwise the next turns would
          // write them again and move p backwards.
          p = kidsFim;
          while (r < o->referencias.size() && o->referencias[r].inicio < kidsFim) ++r;
        } else if (p == countInicio) {
          escreverNumero(s, contagem);
          p = countFim;
        } else {
          const Referencia& ref = o->referencias[r++];
          auto it = numeros[k].find(ref.numero);
          // Also reached when a later part refers to its own catalogue or information, which have
          // no new number.
          if (it == numeros[k].end()) falha("referência a objeto ausente");
          escreverNumero(s, it->second);
          s += " 0 R";
          p = ref.fim;
        }
      }
      s += "\n";
    }
  }

  // The cross-reference table and the trailer, as QPdfWriter writes them.
  const qsizetype xref = s.size();
  s += "xref\n0 ";
  // One more than the highest number, since the table counts from object 0; /Size below is the
  // same value.
  escreverNumero(s, proximo);
  s += "\n0000000000 65535 f \n";
  char linha[32];
  for (int n = 1; n < proximo; ++n) {
    const qsizetype o = offsets[static_cast<size_t>(n)];
    // Gaps in the first part's numbering become free entries, so the position in the table still
    // equals the object's number.
    if (o < 0)
      s += "0000000000 65535 f \n";
    else {
      // An entry is 20 bytes, because readers find entry n by multiplication: offset 1234 gives
      // "0000001234 00000 n", a blank and the line break.
      std::snprintf(linha, sizeof linha, "%010lld 00000 n \n", static_cast<long long>(o));
      s += linha;
    }
  }
  s += "trailer\n<<\n/Size ";
  escreverNumero(s, proximo);
  s += " \n";
  if (parte(0).info >= 0) {
    s += "/Info ";
    escreverNumero(s, parte(0).info);
    s += " 0 R\n";
  }
  s += "/Root ";
  escreverNumero(s, parte(0).raiz);
  s += " 0 R\n>>\nstartxref\n";
  escreverNumero(s, xref);
  s += " \n%%EOF\n";
  return s;
}

}  // namespace rel
