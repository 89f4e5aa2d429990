#pragma once
// The one way the fiscal lane parses an XML text from outside (an answer, a
// supplier's document, a saved file): a parser context of the call's own,
// without network, without entity substitution and without loading an
// external DTD, so the text never makes the parser read a file or an
// address; its messages stay in that context (never on standard error, never
// in a process-wide record another thread could overwrite).
#include <QByteArray>
#include <functional>

struct _xmlDoc;
struct _xmlError;

namespace dfe {

// The parsed document (the caller frees it with xmlFreeDoc), or null when the
// text is not well formed; then `aoFalhar`, when given, gets the error the
// context recorded (null when none). `codificacao` forces the text's
// encoding ("UTF-8" for a text already decoded); null takes the declared one.
_xmlDoc* LerXmlSeguro(const QByteArray& bytes, const std::function<void(const _xmlError*)>& aoFalhar = {},
                      const char* codificacao = nullptr);

}  // namespace dfe
