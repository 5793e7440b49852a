#pragma once

#include "services/Base/TesselOmbrantResponse.h"

#include <mutex>

namespace Vask
{

// A back-end answer, filled on the thread that completes its request.
class TesselOmbrantResponseImpl : public TesselOmbrantResponse
{
  public:
    static constexpr const char* kServerErrorDomain = "OmbrantServerError";

    std::shared_ptr<const TesselHttpResponse> httpResponse() const override;
    void setHttpResponse(std::shared_ptr<const TesselHttpResponse> response);
    bool isCompleted() const override;
    TesselErrorPtr error() const override;
    void setError(TesselErrorPtr error);
    std::optional<TesselValue::Dictionary> jsonData() const override;
    void setJsonData(std::optional<TesselValue::Dictionary> data);

    // Reads the HTTP response's body: a JSON object becomes jsonData (a negative "resultCode"
    // sets an error of the server domain); anything else gives error 1006. A failed exchange
    // is not parsed.
    void parseData();

  private:
    mutable std::mutex mLock;
    std::shared_ptr<const TesselHttpResponse> mHttpResponse;
    TesselErrorPtr mError;
    std::optional<TesselValue::Dictionary> mJsonData;
};

} // namespace Vask
