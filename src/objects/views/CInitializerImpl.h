#pragma once
// The coder handed to initWithCoder while a controller's view is built: it
// runs the registered builder with the controller and the view.

#include "objects/views/CRegistrator.h"
#include "objects/views/dCoder.h"

class CInitializerImpl : public dCoder {
public:
    CInitializerImpl(CRegistrator::Builder builder, MPP_UIViewController* controller)
        : m_pBuilder(builder)
        , m_pController(controller)
    {
    }

    void* init(MPP_UIView* view) override
    {
        return m_pBuilder == nullptr ? nullptr : m_pBuilder(m_pController, view);
    }

private:
    CRegistrator::Builder m_pBuilder;
    MPP_UIViewController* m_pController;
};
