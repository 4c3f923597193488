/*
 * Run-time class records form a chain through base-class pointers, ending at CObject's record,
 * whose base is null.
 */
#include "Object.h"

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // Walks up to the null root; pointer identity decides.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBaseClass) return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CObject::GetThisClass() {
    static const CRuntimeClass s_class{"CObject", nullptr, nullptr};
    return &s_class;
}

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return GetThisClass();
}
