#pragma once

// A holder of one optional service, such as the flow-data loader that the
// application installs at set-up: one slot per service type, empty until
// installed. The slot does not own the service.
template <class Service>
class enServiceSlot
{
public:
    static enServiceSlot& instance()
    {
        static enServiceSlot slot;
        return slot;
    }

    Service* get() const { return m_service; }
    void install(Service* service) { m_service = service; }
    void clear() { m_service = nullptr; }

private:
    Service* m_service = nullptr;
};
