#pragma once
#include <string>
#include <vector>

#include "content/geometry/MeshData.h"

namespace content {

// One bone of the rider: a named joint under its parent, with the mesh that rides on it.
struct RiderBone {
    std::string name;
    int parent = -1;          // index in the bone list, -1 for the rider's root
    eng::Vector3 localPosition;
    MeshData mesh;
};

// A dirt bike and a simple jointed rider, in the bike's frame (origin on the ground between the
// wheels, +z forward). The chassis leans; the handlebars steer; the rider's hands and feet have
// targets on the grips and pegs for the inverse-kinematics pass.
struct MotorbikeModel {
    static MotorbikeModel Build(eng::Color paint, eng::Color suit);

    MeshData chassis;        // frame, tank, seat, engine, exhaust, rear swing arm
    MeshData handlebars;     // forks and bars, pivoting at handlebarPivot
    MeshData wheel;          // slots tyre, rim, rim
    MeshData brakeLight;
    eng::Vector3 frontWheel, rearWheel;
    eng::Vector3 handlebarPivot;
    eng::Vector3 seat;
    eng::Vector3 leftGrip, rightGrip, leftPeg, rightPeg, lookTarget;
    eng::Vector3 centreOfMass;
    eng::Vector3 nitro;
    std::vector<RiderBone> rider;   // Hips first
};

}  // namespace content
