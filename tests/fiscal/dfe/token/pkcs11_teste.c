/* A PKCS#11 module for the token tests: SoftHSM2's, with two additions the
 * tests need and SoftHSM2 lacks. It counts the logins
 * (kv_pkcs11_logins), and while KV_PKCS11_BLOQUEADO is set it answers every
 * login as a token whose PIN is locked. */
#include <dlfcn.h>
#include <p11-kit/pkcs11.h>
#include <stdlib.h>

static CK_FUNCTION_LIST lista;
static CK_FUNCTION_LIST_PTR real;
static unsigned long logins;

static CK_RV login(CK_SESSION_HANDLE sessao, CK_USER_TYPE tipo, CK_UTF8CHAR_PTR pin, CK_ULONG tamanho) {
  ++logins;
  if (getenv("KV_PKCS11_BLOQUEADO")) return CKR_PIN_LOCKED;
  return real->C_Login(sessao, tipo, pin, tamanho);
}

unsigned long kv_pkcs11_logins(void) { return logins; }

CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR saida) {
  if (!real) {
    const char* caminho = getenv("KV_SOFTHSM_MODULO");
    void* h = dlopen(caminho ? caminho : "/usr/lib/softhsm/libsofthsm2.so", RTLD_NOW | RTLD_LOCAL);
    if (!h) return CKR_GENERAL_ERROR;
    CK_C_GetFunctionList obter = (CK_C_GetFunctionList)dlsym(h, "C_GetFunctionList");
    if (!obter || obter(&real) != CKR_OK) return CKR_GENERAL_ERROR;
    lista = *real;
    lista.C_Login = login;
  }
  *saida = &lista;
  return CKR_OK;
}
