#include "platform/components/NavMeshAgent.h"

#include "platform/Log.h"

namespace cw {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("path", &NavMeshAgent::path)
      .Field("velocity", &NavMeshAgent::velocityField_, &NavMeshAgent::OnVelocityWritten);
}

void NavMeshAgent::SetVelocity(Vector3 value) {
  velocity_ = value;
  velocityField_ = value;
}

void NavMeshAgent::OnVelocityWritten() {
  if (velocityField_ != velocity_) Log::Warning("NavMeshAgent.velocity is read only");
  velocityField_ = velocity_;
}

}  // namespace cw
