#pragma once

// Window classes that can be created from a description, as the view
// registry does when it makes a view by name. A class declares itself with
// DECLARE_DYNCREATE in its body and IMPLEMENT_DYNCREATE in its source;
// RUNTIME_CLASS(name) is the description. Ancestry is asked of the object
// made (dynamic_cast), so the description carries no base chain.

class CWnd;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CWnd* (*m_pfnCreateObject)();

    // A new object of the class; null when it cannot be made.
    CWnd* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define DECLARE_DYNCREATE(class_name)          \
public:                                        \
    static CRuntimeClass class##class_name;    \
    static CWnd* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                  \
    CRuntimeClass class_name::class##class_name = { #class_name, &class_name::CreateObject }; \
    CWnd* class_name::CreateObject() { return new class_name; }

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
