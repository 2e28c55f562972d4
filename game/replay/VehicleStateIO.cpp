/*
 * Reads a racer's motion and driver inputs into a VehicleState and writes them back.
 * RacerParts::Find looks the components up once, and the other functions work on what it found.
 * Capture takes the inputs of one controller, with the light drive before the motorbike and the
 * motorbike before another drive, while WriteInputs writes to each one present. Pose and
 * velocities go back separately through SetVehicleStateFromReplayFrame, so a full restore needs
 * both calls. Lerp makes an in-between state from two recorded ones.
 */
#include "game/replay/VehicleStateIO.h"

#include <algorithm>
#include <vector>

#include "game/vehicles/CarDrive.h"
#include "game/vehicles/MonsterTruckController.h"

namespace game {

RacerParts RacerParts::Find(eng::GameObject& racer) {
    RacerParts parts;
    parts.rigid = racer.GetComponent<eng::Rigidbody>();
    parts.lightDrive = racer.GetComponent<LightDrive>();
    std::vector<VehicleDrive*> drives;
    racer.GetComponents(drives);
    // LightDrive is itself a VehicleDrive and so turns up in this list too; without the cast it
    // could be held twice, once under each field.
    for (VehicleDrive* d : drives)
        if (!dynamic_cast<LightDrive*>(d)) {
            parts.carDrive = d;
            break;
        }
    if (auto* bike = racer.GetComponent<Motorbike_Controller>()) {
        parts.motorbikeController = bike;
        // Filled only together with the controller, so a racer without a motorbike leaves the
        // chassis reference empty.
        parts.motorbikeChassis = bike->chassis;
    }
    return parts;
}

// Tests the same three references as Capture, so a racer refused here is one Capture returns false
// for. A rigid body alone is not enough.
bool RacerParts::recordable() const {
    return lightDrive.get() || carDrive.get() || motorbikeController.get();
}

namespace {

void InputsOf(const VehicleDrive& drive, VehicleState& out) {
    // A hinge truck on its own controls keeps them in its map, not in the written inputs.
    if (auto* hinge = dynamic_cast<const MonsterTruckController*>(&drive);
        hinge && !hinge->externallyControlled) {
        // The axis is signed but a throttle is not: 0.7 is kept as 0.7, while -0.6 becomes 0 and
        // any braking comes from BrakeValue.
        out.Throttle = std::clamp(hinge->verticalInput, 0.0f, 1.0f);
        out.Brake = hinge->BrakeValue();
        out.Handbrake = hinge->HandBrakeValue();
        out.Steer = hinge->horizontalInput;
        return;
    }
    out.Throttle = drive.throttle;
    out.Brake = drive.brake;
    out.Handbrake = drive.handbrake;
    out.Steer = drive.steer;
}

}  // namespace

// The parts must come from this same racer: the pose is read from the racer, the velocities and
// inputs from the parts.
bool VehicleStateIO::Capture(const eng::GameObject& racer, const RacerParts& parts, VehicleState& out) {
    const LightDrive* light = parts.lightDrive.get();
    const Motorbike_Controller* bike = light ? nullptr : parts.motorbikeController.get();
    const VehicleDrive* car = light || bike ? nullptr : parts.carDrive.get();
    if (!light && !bike && !car) return false;
    const eng::Transform& t = racer.transform();
    out.Position = t.position();
    out.Rotation = t.rotation();
    if (const eng::Rigidbody* body = parts.rigid.get()) {
        out.Velocity = body->velocity();
        out.AngularVelocity = body->angularVelocity();
    } else {
        // The caller may reuse one state for many captures, so without a body the velocities are
        // cleared rather than left from the last use.
        out.Velocity = out.AngularVelocity = eng::Vector3::zero();
    }
    if (light) {
        InputsOf(*light, out);
    } else if (bike) {
        out.Throttle = bike->motorInput;
        out.Brake = bike->brakeInput;
        // Motorbike inputs carry no handbrake here; the zero keeps an older value in the output
        // from surviving.
        out.Handbrake = 0.0f;
        out.Steer = bike->steerInput;
    } else {
        InputsOf(*car, out);
    }
    return true;
}

void VehicleStateIO::SetVehicleStateFromReplayFrame(eng::Rigidbody& body, const VehicleState& state,
                                                    bool normalSpeed) {
    if (normalSpeed) {
        // Switching drops a pending move and rebuilds the world's meshes: only on a change.
        if (body.isKinematic()) body.SetIsKinematic(false);
        // The truck's own step (wheels, drive) reads the pose it is about to be moved to.
        body.transform().SetPositionAndRotation(state.Position, state.Rotation);
        body.MovePosition(state.Position);
        body.MoveRotation(state.Rotation);
    } else {
        // A kinematic body is not pushed by forces or contacts, so it stays on the recorded pose
        // until the next one is set.
        if (!body.isKinematic()) body.SetIsKinematic(true);
        body.transform().SetPositionAndRotation(state.Position, state.Rotation);
    }
    body.SetVelocity(state.Velocity);
    body.SetAngularVelocity(state.AngularVelocity);
}

// Passing false for controllable leaves the control flags as they are; it does not take control
// away.
void VehicleStateIO::WriteInputs(const RacerParts& parts, const VehicleState& state, bool controllable) {
    if (LightDrive* light = parts.lightDrive.get()) {
        light->throttle = state.Throttle;
        light->brake = state.Brake;
        light->handbrake = state.Handbrake;
        light->steer = state.Steer;
        if (controllable) light->canBeControlled = true;
    }
    if (Motorbike_Controller* bike = parts.motorbikeController.get()) {
        bike->motorInput = state.Throttle;
        bike->brakeInput = state.Brake;
        bike->steerInput = state.Steer;
        if (controllable) bike->controllable = true;
    }
    if (VehicleDrive* car = parts.carDrive.get()) {
        car->throttle = state.Throttle;
        car->brake = state.Brake;
        car->handbrake = state.Handbrake;
        car->steer = state.Steer;
        // Left on its own controls, the truck would read the keys over what was recorded.
        if (auto* wheeled = dynamic_cast<CarDrive*>(car)) wheeled->externallyControlled = true;
        if (auto* hinge = dynamic_cast<MonsterTruckController*>(car)) hinge->externallyControlled = true;
        // A truck that may not be driven holds its brake against its own replay.
        if (controllable) car->canBeControlled = true;
    }
}

// The rotation is relative to the chassis's parent, so it adds the lean on top of the pose given
// to the bike itself.
void VehicleStateIO::SetMotorbikeChassisRotation(eng::Transform& chassis, const eng::Quaternion& rotation) {
    chassis.SetLocalRotation(rotation);
}

VehicleState VehicleStateIO::Lerp(const VehicleState& a, const VehicleState& b, float t) {
    VehicleState s;
    s.Position = eng::Vector3::Lerp(a.Position, b.Position, t);
    s.Rotation = eng::Quaternion::Slerp(a.Rotation, b.Rotation, t);
    s.Velocity = eng::Vector3::Lerp(a.Velocity, b.Velocity, t);
    s.AngularVelocity = eng::Vector3::Lerp(a.AngularVelocity, b.AngularVelocity, t);
    // The plain float blends below need their own limit: with throttles 0.2 and 0.6, t = 0.25
    // gives 0.3, and t = 1.5 counts as 1 and gives 0.6 instead of 0.8.
    const float u = std::clamp(t, 0.0f, 1.0f);
    s.Throttle = a.Throttle + (b.Throttle - a.Throttle) * u;
    s.Brake = a.Brake + (b.Brake - a.Brake) * u;
    s.Handbrake = a.Handbrake + (b.Handbrake - a.Handbrake) * u;
    s.Steer = a.Steer + (b.Steer - a.Steer) * u;
    return s;
}

}  // namespace game
