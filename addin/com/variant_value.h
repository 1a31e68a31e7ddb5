// Conversions between the host's VARIANT, BSTR and SAFEARRAY values and the portable Value the
// members work on.
#pragma once

#include <windows.h>

#include <vector>

#include "addin/value.h"
#include "platform/text.h"

namespace brenn::addin::com {

/// The text of a host BSTR, embedded nulls included; a null BSTR is the empty text.
platform::TextView textOfBstr(BSTR text);

/// A new BSTR with exactly the given UTF-16 units; null when out of memory. The receiver owns it.
BSTR newBstr(platform::TextView text);

/// The portable form of one host value; VT_BYREF is followed, and the host's value is only
/// read (from a copy), never changed or freed.
Value valueOfVariant(const VARIANT& variant);

/// How a true result is written: the add-in protocol's hosts read 1, while automation clients
/// compare with VARIANT_TRUE (-1), as a script's `If ... = True` does.
enum class TrueValue : VARIANT_BOOL { AddInProtocol = 1, Automation = VARIANT_TRUE };

/// Writes `value` into `target` (whose old contents are not freed: the host hands it over
/// empty); E_OUTOFMEMORY when a BSTR cannot be allocated, with `target` left VT_EMPTY.
HRESULT storeValue(const Value& value, TrueValue trueValue, VARIANT* target);

/// The first `count` elements of the host's parameter array. The vector is shorter when the
/// array is null, not a one-dimensional array of VARIANT, or has fewer elements: those
/// parameters are missing.
std::vector<Value> readParameters(SAFEARRAY* array, int32_t count);

}  // namespace brenn::addin::com
