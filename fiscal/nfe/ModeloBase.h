#pragma once
// The building blocks of the NF-e document model. The model is data: each
// group is a plain struct whose member initialisers are its initial values,
// copying a group copies all of it (lists deeply), equality compares all of
// it, and nothing is shared between a source and its copy.
//   TGrupo<T>           Assign for every group: a copy of the whole value.
//   TListaObjetos<Item> the owning list every list of the model is: entries
//                       on the heap, so a reference to one stays valid while
//                       the list grows; copies are deep.
//   Proprio<T>          a part that belongs to its object alone (a
//                       document's own XML generator): never copied, never
//                       compared.
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"

namespace vvnNFe {

// Field types of the model: amounts, rates and quantities with four decimals;
// date-times whose default, the zero date, means "no date".
using dfe::Currency;
using dfe::DataHora;

template <typename T>
struct TGrupo {
  // Copies every field of Source into this group, groups and lists included.
  void Assign(const T& Source) { static_cast<T&>(*this) = Source; }
  bool operator==(const TGrupo&) const = default;
};

// How a list takes a list assigned to it: Copia copies the given entries and
// leaves the given list as it was, whether it is passed as a copy or moved;
// Posse also lets a moved list take the owned one's place (its entries, and
// so references to them, pass to this list).
enum class Atribuicao { Copia, Posse };

template <typename Item, Atribuicao Modo = Atribuicao::Copia>
class TListaObjetos {
  using Ponteiros = std::vector<std::unique_ptr<Item>>;

 public:
  using TItem = Item;

  TListaObjetos() = default;
  TListaObjetos(const TListaObjetos& outra) : itens_(copia(outra)) {}
  TListaObjetos(TListaObjetos&& outra) : itens_(Modo == Atribuicao::Posse ? std::move(outra.itens_) : copia(outra)) {
    outra.esvaziarSeTomada();
  }
  TListaObjetos& operator=(const TListaObjetos& outra) {
    if (this != &outra) itens_ = copia(outra);  // the old entries go only once the copy exists
    return *this;
  }
  TListaObjetos& operator=(TListaObjetos&& outra) {
    if (this == &outra) return *this;
    itens_ = Modo == Atribuicao::Posse ? std::move(outra.itens_) : copia(outra);
    outra.esvaziarSeTomada();
    return *this;
  }
  ~TListaObjetos() = default;

  // Clears this list and appends a copy of every entry of Source.
  void Assign(const TListaObjetos& Source) { *this = Source; }

  // Appends an entry with its initial values and returns it. Add is the same.
  Item& New() { return *itens_.emplace_back(std::make_unique<Item>()); }
  Item& Add() { return New(); }

  int Count() const { return static_cast<int>(itens_.size()); }

  // The entry at index i, from 0; std::out_of_range outside 0 .. Count() - 1.
  Item& Items(int i) { return *itens_[indice(i)]; }
  const Item& Items(int i) const { return *itens_[indice(i)]; }

  // Puts the entry at index i; the list owns it from then on and frees the
  // entry it replaces. An index outside the list raises std::out_of_range and
  // a null entry std::invalid_argument; the list is then unchanged.
  void SetItem(int i, std::unique_ptr<Item> entrada) {
    const std::size_t k = indice(i);
    if (!entrada) throw std::invalid_argument("Entrada nula para a posição " + std::to_string(i) + " da lista");
    itens_[k] = std::move(entrada);
  }

  // Removes and frees the entry at index i (std::out_of_range outside the list).
  void Delete(int i) { itens_.erase(itens_.begin() + static_cast<std::ptrdiff_t>(indice(i))); }
  // Removes and frees every entry.
  void Clear() { itens_.clear(); }

  // The entries in order, for range-for.
  template <typename Ref, typename Base>
  class Iterador {
   public:
    explicit Iterador(Base it) : it_(it) {}
    Ref operator*() const { return **it_; }
    Iterador& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterador&) const = default;

   private:
    Base it_;
  };
  auto begin() { return Iterador<Item&, typename Ponteiros::iterator>(itens_.begin()); }
  auto end() { return Iterador<Item&, typename Ponteiros::iterator>(itens_.end()); }
  auto begin() const { return Iterador<const Item&, typename Ponteiros::const_iterator>(itens_.begin()); }
  auto end() const { return Iterador<const Item&, typename Ponteiros::const_iterator>(itens_.end()); }

  // Equal when both hold equal entries in the same order.
  friend bool operator==(const TListaObjetos& a, const TListaObjetos& b) {
    if (a.itens_.size() != b.itens_.size()) return false;
    for (std::size_t k = 0; k < a.itens_.size(); ++k)
      if (!(*a.itens_[k] == *b.itens_[k])) return false;
    return true;
  }

 private:
  static Ponteiros copia(const TListaObjetos& outra) {
    Ponteiros novos;
    novos.reserve(outra.itens_.size());
    for (const std::unique_ptr<Item>& p : outra.itens_) novos.push_back(std::make_unique<Item>(*p));
    return novos;
  }
  void esvaziarSeTomada() {
    if constexpr (Modo == Atribuicao::Posse) itens_.clear();
  }
  std::size_t indice(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= itens_.size())
      throw std::out_of_range("Índice fora da lista: " + std::to_string(i) + " (" + std::to_string(itens_.size()) +
                              " entradas)");
    return static_cast<std::size_t>(i);
  }

  Ponteiros itens_;
};

// A part that belongs to its object alone, such as the XML generator of a
// signature or a protocol: a copy of the object starts with a new one,
// assigning an object keeps the one it has, and comparing objects ignores it.
template <typename T>
struct Proprio : T {
  Proprio() = default;
  Proprio(const Proprio&) : T() {}
  Proprio& operator=(const Proprio&) { return *this; }
  ~Proprio() = default;
  friend bool operator==(const Proprio&, const Proprio&) { return true; }
};

}  // namespace vvnNFe
