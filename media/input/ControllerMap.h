#pragma once

#include "core/broker/enParams.h"

#include <array>
#include <cstdint>

// Eight integers kept in the broker beside the controller settings; the
// input layer does not read them. No XML form, so never saved.
class ControllerMap : public enParams
{
public:
    static constexpr const char* kClassName = "ControllerMap";

    ControllerMap();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;

    std::array<std::int32_t, 8> values{};
};
